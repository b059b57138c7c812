#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "demo/Demo.h"
#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "io/FileStamp.h"
#include "mapfile/MapSearchPath.h"
#include "math/ObjectFrame.h"
#include "physics/BallState.h"
#include "portal/Frustum.h"

class CPortalMap;
struct CMapDescription;
class CSector;

// "Portal Map": a free-flying camera in one of the two built-in portal maps, or in a map
// file chosen with "Map 3" to "Map 5", drawn by portal visibility with mirrors; two
// lights follow the camera and a ball; clicks throw the ball, paint light into
// lightmaps or place decals.
class CPortalDemo : public CDemo {
public:
    CPortalDemo();
    ~CPortalDemo() override;

    // Resets camera and ball, shows the info text and builds both maps.
    void Start(CDemoHost& host) override;
    // Input, click, ball step, lights and objects, then one drawn frame.
    void Frame(CDemoHost& host) override;
    // Destroys both maps (their nodes and lightmaps go back to the pools).
    void End(CDemoHost& host) override;
    // The traversal's counters and every visible window outlined, coloured by the mirror
    // depth it was seen at; the frame's light passes.
    void DescribeOverlay(const CDemoHost& host, COverlayRecord& record) const override;
    const char* const* KeyHelp() const override;
    // The current map's traversal counters; zeros with no map.
    void CountFrame(CFrameCounts& counts) const override;
    // "camera" and the camera's position and axes, "ball", the ball's centre and velocity.
    std::string DescribeState() const override;

    // The folders "Map 3" to "Map 5" look for map3.txt to map5.txt in, first to last
    // (CMapSearchPath::Default unless set).
    void SetMapFolders(const std::vector<std::string>& folders) { m_mapFolders = folders; }
    // Why the last map file asked for did not load; empty once one has loaded.
    const std::string& GetFault() const override { return m_fault; }

    // --- state, readable by tests ---
    const CObjectFrame& GetCamera() const { return m_camera; }
    const CBallState& GetBall() const { return m_ball; }
    // Null until "Map 1" or "Map 2" has been seen selected, or a map file has loaded.
    CPortalMap* GetCurrentMap() const { return m_currentMap; }
    CPortalMap* GetMap(int index) const { return index == 0 ? m_map1.get() : m_map2.get(); }
    const CFrustum& GetFrustum() const { return m_frustum; }
    // Light passes the renderer drew for the last frame's map.
    long GetLightPasses() const { return m_lightPasses; }

private:
    void Steer(CDemoHost& host, float dt);
    // The map of the choice, a map file asked for, or the running map file reloaded when
    // it was saved again.
    void ChooseMap(CDemoHost& host, int choice);
    // Loads the map file at path and makes it the current map with the camera at its
    // start; choice is the map radio button it came from (-1: none). A file that is
    // missing or fails keeps the current map and shows the reason in the debug line and
    // on stderr; the radio buttons show the map that runs.
    void OpenMapFile(CDemoHost& host, const std::string& path, int choice);
    // Reloads the running map file when its stamp changed.
    void PollMapFile(CDemoHost& host);
    // Loads the running map file again; the camera stays while it is inside the new map,
    // else it goes to the file's start. A fault is reported and keeps the map.
    void ReloadMapFile(CDemoHost& host);
    // Loads path into a new file map and makes it current; false (reported) on a fault.
    bool LoadInto(CDemoHost& host, const std::string& path, CMapDescription& description);
    void ReportMapFault(CDemoHost& host, const std::string& message);
    void ShowRunningChoice(CDemoHost& host);
    void HandleClick(CDemoHost& host);
    void PaintSpot(CPolygon& polygon, CSector& sector, const CVector& point, int colorChoice);
    void PlaceDecal(CPolygon& polygon, CSector& sector, const CVector& point, int decalType);
    void StepBall(uint32_t now);
    void UpdateMapContents(CDemoHost& host);
    void BuildViewFrustum(bool narrow);
    void Draw(CDemoHost& host, bool narrow);

    CObjectFrame m_camera;
    std::unique_ptr<CPortalMap> m_map1;
    std::unique_ptr<CPortalMap> m_map2;
    std::vector<std::string> m_mapFolders = CMapSearchPath::Default();
    std::unique_ptr<CPortalMap> m_fileMap;   // the map file loaded last
    std::string m_filePath;                   // its path
    int m_fileChoice = -1;                    // the radio button it came from, -1: none
    CFileStamp m_fileStamp;                   // the file as it was loaded
    uint32_t m_lastPollTime = 0;
    std::string m_requestedFile;              // scratch: a map file asked for
    std::string m_fault;
    CPortalMap* m_currentMap = nullptr;
    int m_previousChoice = -1;                // the map choice read at the last frame
    int m_previousClicks = 0;                 // the map radio clicks counted then
    CBallState m_ball;
    CFrustum m_frustum;
    CPolygon m_decalTemplate;
    CVertex m_decalCorners[4];
    uint32_t m_previousTime = 0;
    // Time of the last ball step; started afresh by every run.
    uint32_t m_lastBallStepTime = 0;
    long m_lightPasses = 0;
};
