/*
 * Runs the interactive portal scene: each frame steers the camera, settles which map runs, handles
 * a view click, steps the ball and renders the map through a four-plane view volume. Start builds
 * the two built-in maps and sets the clocks, so it must come before Frame; End drops the maps.
 * m_currentMap owns nothing: it points at one of the two built-in maps or at the map loaded from a
 * file, or is null while none is chosen. A file is read into a new map that replaces the running
 * one only on success, so a faulty file leaves the scene as it was.
 */
#include "portal/PortalDemo.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "demo/DemoHost.h"
#include "demo/FrameCounts.h"
#include "demo/OverlayRecord.h"
#include "geometry/LightList.h"
#include "io/FileStamp.h"
#include "mapfile/MapDescription.h"
#include "mapfile/MapFileLoader.h"
#include "mapfile/MapSearchPath.h"
#include "math/FrameDrift.h"
#include "physics/BallMotion.h"
#include "portal/BallPlacement.h"
#include "portal/BuiltInMaps.h"
#include "portal/MapSphereQuery.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "render/Renderer.h"
#include "texture/TextureTable.h"

namespace {

const char* const kInfoText =
    "Portals in 3D - hit Esc to allow mouse control, hold mouse button to rotate, QWERASDF keys to spin, slide "
    "and move.  The white square represents the actual viewpoint.  As long as it is filled, the algorithm "
    "works.  Now with mirrors and dynamic lights!";

// Virtual-key codes.
constexpr int kKeyShift = 16;
// The virtual-key code of a letter is its upper-case character code. A lower-case 'a' would be 97,
// which is the code of keypad 1.
constexpr int kKeyA = 'A';
constexpr int kKeyD = 'D';
constexpr int kKeyE = 'E';
constexpr int kKeyF = 'F';
constexpr int kKeyQ = 'Q';
constexpr int kKeyR = 'R';
constexpr int kKeyS = 'S';
constexpr int kKeyW = 'W';

// Camera controls.
constexpr float kMoveSpeed = 0.01f;        // world units per millisecond
constexpr float kRollSpeed = 0.1f;         // degrees per millisecond
constexpr float kMouseDegrees = 0.2f;      // degrees per pixel

// Ball.
constexpr float kBallRadius = 0.5f;
constexpr float kBallGravity = 0.002f;
// Must be changed together with kBallRadius: 1 / 0.5 = 2.
constexpr float kBallInverseRadius = 2.0f;  // one over the radius, for the spin
constexpr float kLaunchDistance = 2.5f;
constexpr uint32_t kMinBallStepMs = 10;

// Clicks.
constexpr float kClickRayLength = 100000.0f;
constexpr float kLightSpotRadius = 3.0f;
// Surfaces seen closer to edge-on than this (|view . normal|) get no decal.
constexpr float kEdgeOnTolerance = 0.0001f;
constexpr int kClickDecal = 0;
constexpr int kClickLightmap = 1;
constexpr int kClickBall = 2;

// View volumes: planes axis2 +- k axis0, axis2 +- k axis1.
constexpr float kWideSlope = 1.0f;
// A slope k keeps the points with |sideways| <= depth / k. Slope 1 gives 45 degrees to each side;
// slope 3 gives about 18.4 degrees, which is 1 unit to each side at depth 3, the distance the
// square is drawn at.
constexpr float kNarrowSlope = 3.0f;
constexpr float kFieldOfView = 45.0f;
constexpr float kSquareDistance = 3.0f;
constexpr uint8_t kSquareAlpha = 64;

// The look of one decal kind. halfSize is half the edge of the decal square in world units, so
// 0.25 makes a square 0.5 wide.
struct DecalKind {
    const char* texture;
    uint8_t alpha;
    CColor color;
    float halfSize;
};

// Indexed by the decal type the host reports, so the order of the rows is their meaning.
const DecalKind kDecalKinds[] = {
    {"vurel1", 255, CColor(255, 255, 255), 1.0f},       // Picture
    {"explmark1", 255, CColor(0, 0, 0), 1.0f},          // Explosion
    {"bullethole1", 255, CColor(0, 0, 0), 0.25f},       // Bullet Hole
    {"blood1", 185, CColor(154, 32, 32), 1.0f},         // Blood
    {"alienblood1", 185, CColor(150, 180, 32), 1.0f},   // Alien Blood
    {"crack1", 255, CColor(0, 0, 0), 1.0f},             // Crack
};
constexpr int kDecalKindCount = sizeof(kDecalKinds) / sizeof(kDecalKinds[0]);
// Any other kind: this texture, opaque, the colour left as it was.
const char* const kFallbackDecalTexture = "vurel1";
constexpr float kFallbackDecalHalfSize = 1.0f;

// Texture coordinates of the decal template's corners.
constexpr float kDecalCornerUV[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// Overlay: window outlines by the mirror depth they were seen at (deeper ones use the last).
const CColor kDepthColours[] = {CColor(0, 255, 0), CColor(0, 255, 255), CColor(255, 0, 255), CColor(255, 128, 0),
                                CColor(255, 0, 0)};
constexpr int kDepthColourCount = sizeof(kDepthColours) / sizeof(kDepthColours[0]);

// "Map 3" to "Map 5" (choices 2 to 4) open map3.txt to map5.txt of the map folder.
constexpr int kFirstFileChoice = 2;
constexpr int kLastFileChoice = 4;
// The map choice of a file opened by name rather than by a radio button: none checked.
constexpr int kOpenedFile = -1;
// How often the running map file is looked at for a new save.
constexpr uint32_t kPollMs = 250;
// Used at Start, and for a map file that gives no start of its own.
const CVector kCameraStart(7.0f, 2.0f, 5.0f);

// Indexed by the host's colour choice; entry 0 also stands in for a choice out of range.
const CColor kSpotColors[] = {CColor(255, 255, 255), CColor(255, 0, 0), CColor(0, 255, 0), CColor(0, 0, 255)};

} // namespace

CPortalDemo::CPortalDemo() = default;

CPortalDemo::~CPortalDemo() = default;

void CPortalDemo::Start(CDemoHost& host)
{
    m_camera = IdentityFrameAt(kCameraStart);
    m_currentMap = nullptr;
    m_previousChoice = -1;
    // Takes the present click count as the baseline, so clicks made before Start do not count as
    // choosing a map again.
    m_previousClicks = host.GetMapClicks();
    m_fault.clear();
    m_ball = CBallState();
    m_ball.frame.position = CVector(0.0f, 0.0f, 5.0f);
    host.SetInfoText(kInfoText);

    m_map1 = std::make_unique<CPortalMap>();
    m_map2 = std::make_unique<CPortalMap>();
    BuildMap1(*m_map1);
    BuildMap2(*m_map2);

    // The clocks are read after the maps are built, so the building time does not enter the first
    // frame's movement or the first ball step.
    m_previousTime = host.GetTime();
    m_lastBallStepTime = m_previousTime;
}

void CPortalDemo::End(CDemoHost& /*host*/)
{
    // Cleared before the maps go, since it points into one of them.
    m_currentMap = nullptr;
    m_map1.reset();
    m_map2.reset();
    m_fileMap.reset();
    m_filePath.clear();
}

void CPortalDemo::Frame(CDemoHost& host)
{
    host.UpdateData();
    const uint32_t now = host.GetTime();
    // The unsigned difference stays right when the millisecond counter wraps: from 4294967290 to 4
    // it is 10.
    const float dt = static_cast<float>(now - m_previousTime);

    Steer(host, dt);
    // Only for comparing addresses: a load inside ChooseMap can free this map, so it must not be
    // dereferenced afterwards.
    CPortalMap* const previousMap = m_currentMap;
    ChooseMap(host, host.GetMapChoice());
    // The ball enters each newly chosen map clear of its surfaces: a sweep that starts
    // inside a surface passes through it.
    if (m_currentMap != previousMap && m_currentMap != nullptr)
        m_ball.frame.position = ClearOfSurfaces(*m_currentMap, m_ball.frame.position, kBallRadius);
    if (host.IsViewClicked() && !host.IsManeuver() && m_currentMap != nullptr)
        HandleClick(host);
    // Cleared even when nothing handled it; otherwise a click made in maneuver mode or without a
    // map would take effect in a later frame.
    host.ClearViewClick();
    // After the click, so that a ball just thrown is what gets stepped, and before
    // UpdateMapContents, which copies the ball's position into the map.
    StepBall(now);
    if (m_currentMap != nullptr)
        UpdateMapContents(host);
    const bool narrow = host.IsFrustumChecked();
    BuildViewFrustum(narrow);
    Draw(host, narrow);
    m_previousTime = now;
}

// Applies mouse turns, then slides and rolls, all along or about the camera's own axes. Distances
// and rolls scale with dt, so speed does not depend on the frame rate; mouse turns scale with
// pixels only.
void CPortalDemo::Steer(CDemoHost& host, float dt)
{
    if (host.IsManeuver()) {
        if (host.IsKeyDown(kKeyShift)) {
            int dx = 0;
            int dy = 0;
            host.GetCursorDelta(dx, dy);
            m_camera.Rotate(static_cast<float>(dx) * kMouseDegrees, m_camera.axis1);
            m_camera.Rotate(-static_cast<float>(dy) * kMouseDegrees, m_camera.axis0);
        }
        // Done with or without Shift, so that cursor movement made without it does not arrive as
        // one jump when Shift is pressed.
        host.AdvanceCursorReference();
    }

    // A frame of 16 ms moves 0.16 units per held key. The slides add up, so two keys for different
    // axes together move about 1.41 times as far.
    const float s = dt * kMoveSpeed;
    CVector& position = m_camera.position;
    // axis0 points to the viewer's left, which is why A adds it and D subtracts it.
    if (host.IsKeyDown(kKeyA))
        position = position.Add(m_camera.axis0.Scale(s));
    if (host.IsKeyDown(kKeyD))
        position = position.Subtract(m_camera.axis0.Scale(s));
    if (host.IsKeyDown(kKeyW))
        position = position.Add(m_camera.axis2.Scale(s));
    if (host.IsKeyDown(kKeyS))
        position = position.Subtract(m_camera.axis2.Scale(s));
    if (host.IsKeyDown(kKeyR))
        position = position.Add(m_camera.axis1.Scale(s));
    if (host.IsKeyDown(kKeyF))
        position = position.Subtract(m_camera.axis1.Scale(s));
    if (host.IsKeyDown(kKeyQ))
        m_camera.Rotate(dt * kRollSpeed, m_camera.axis2);
    if (host.IsKeyDown(kKeyE))
        m_camera.Rotate(-dt * kRollSpeed, m_camera.axis2);
    // The turns accumulate in the camera; rounding would shrink and skew it over hours.
    KeepOrthonormal(m_camera);
}

// Settles m_currentMap for this frame. A file request from the host goes before the map choice.
// Choices 0 and 1 only set a pointer and may run every frame; file choices read the disk, so they
// act only on a new choice or a new click. A choice of -1 leaves the running map alone.
void CPortalDemo::ChooseMap(CDemoHost& host, int choice)
{
    const bool changed = choice != m_previousChoice;
    const int clicks = host.GetMapClicks();
    // Catches a click on the button that is already checked, which leaves choice unchanged but
    // asks for the file to be read again.
    const bool chosenAgain = clicks != m_previousClicks;
    m_previousChoice = choice;
    m_previousClicks = clicks;
    if (host.TakeMapFileRequest(m_requestedFile)) {
        OpenMapFile(host, m_requestedFile, kOpenedFile);
    } else if (choice == 0) {
        m_currentMap = m_map1.get();
    } else if (choice == 1) {
        m_currentMap = m_map2.get();
    } else if ((changed || chosenAgain) && choice >= kFirstFileChoice && choice <= kLastFileChoice) {
        // The name counts from one and the choice from zero: choice 2 opens map3.txt.
        const std::string name = "map" + std::to_string(choice + 1) + ".txt";
        const std::string path = CMapSearchPath::Find(m_mapFolders, name);
        // Choosing the running file again reloads it and keeps the camera if it can. A different
        // file, or the same one after another map has been running, is opened afresh with the
        // camera at its start.
        if (path.empty())
            ReportMapFault(host, CMapSearchPath::NotFound(m_mapFolders, name));
        else if (path == m_filePath && m_currentMap != nullptr && m_currentMap == m_fileMap.get())
            ReloadMapFile(host);
        else
            OpenMapFile(host, path, choice);
    }
    // Only a file map that is running is polled. While a built-in map runs, saves go unnoticed,
    // but choosing the file again reads it anew.
    if (m_currentMap != nullptr && m_currentMap == m_fileMap.get() && host.GetTime() - m_lastPollTime >= kPollMs)
        PollMapFile(host);
}

void CPortalDemo::OpenMapFile(CDemoHost& host, const std::string& path, int choice)
{
    CMapDescription description;
    if (!LoadInto(host, path, description))
        return;
    // Path, choice and camera change only after a successful load, so a failed one leaves them
    // matching the map still running. ShowRunningChoice reads m_fileChoice, so it comes last.
    m_fileChoice = choice;
    m_filePath = path;
    m_camera = description.hasStart ? description.start : IdentityFrameAt(kCameraStart);
    ShowRunningChoice(host);
}

void CPortalDemo::PollMapFile(CDemoHost& host)
{
    m_lastPollTime = host.GetTime();
    const CFileStamp stamp = CFileStamp::Of(m_filePath.c_str());
    if (stamp != m_fileStamp)
        ReloadMapFile(host);
}

void CPortalDemo::ReloadMapFile(CDemoHost& host)
{
    CMapDescription description;
    const std::string path = m_filePath;
    // Taken before the load, so that a save made during a failing load still differs from it and
    // is tried at the next poll.
    const CFileStamp stamp = CFileStamp::Of(path.c_str());
    if (!LoadInto(host, path, description)) {
        m_fileStamp = stamp;   // the same fault is told once, not at every poll
        return;
    }
    // The camera stays where it was while it is inside the new map.
    bool inside = false;
    // One sector that contains the camera is enough, so the search stops at the first.
    for (int s = 0; s < m_fileMap->sectorCount && !inside; ++s)
        inside = m_fileMap->GetSector(s)->Contains(m_camera.position, m_fileMap->vertices);
    if (!inside)
        m_camera = description.hasStart ? description.start : IdentityFrameAt(kCameraStart);
}

// Reads path into a new map and makes it the running one. On failure it reports the fault, returns
// false and leaves the running map and m_fileStamp untouched; the camera is the caller's business
// either way.
bool CPortalDemo::LoadInto(CDemoHost& host, const std::string& path, CMapDescription& description)
{
    // Stamped before reading, so that a save during the read is seen at the next poll.
    const CFileStamp stamp = CFileStamp::Of(path.c_str());
    auto map = std::make_unique<CPortalMap>();
    CMapFileLoader loader;
    const CMapFileLoader::Result result = loader.Load(path, *map, description);
    if (result != CMapFileLoader::Result::Loaded) {
        ReportMapFault(host, result == CMapFileLoader::Result::Missing ? path + ": no such file" : loader.GetError());
        return false;
    }
    for (const std::string& warning : loader.GetWarnings())
        std::fprintf(stderr, "orvane: warning: %s\n", warning.c_str());
    // This frees the old file map, to which m_currentMap may still point, so the pointer is
    // renewed at once.
    m_fileMap = std::move(map);
    m_currentMap = m_fileMap.get();
    m_fileStamp = stamp;
    m_fault.clear();
    // The host's text line shows just the first warning; the full list has gone to stderr above.
    const std::string loaded = path + ": " + description.CountsText() +
                               (loader.GetWarnings().empty() ? std::string() : "; " + loader.GetWarnings().front());
    host.SetDebugText(loaded.c_str());
    return true;
}

// Tells the fault on stderr and in the host's text, and keeps it in m_fault until the next
// successful load or Start. The map choice then goes back to what is really running.
void CPortalDemo::ReportMapFault(CDemoHost& host, const std::string& message)
{
    std::fprintf(stderr, "orvane: %s\n", message.c_str());
    host.SetDebugText(message.c_str());
    m_fault = message;
    ShowRunningChoice(host);
}

void CPortalDemo::ShowRunningChoice(CDemoHost& host)
{
    int running = -1;
    // Start has built both maps, so a null m_currentMap matches neither and running stays -1.
    if (m_currentMap == m_map1.get())
        running = 0;
    else if (m_currentMap == m_map2.get())
        running = 1;
    else if (m_currentMap != nullptr && m_currentMap == m_fileMap.get())
        running = m_fileChoice;
    host.SetMapChoice(running);
    // Recorded as already seen. If Map 4 fails while Map 3 runs, the choice goes back from 3 to 2;
    // without this line ChooseMap would take that 2 for a new choice and read Map 3 again.
    m_previousChoice = running;
}

void CPortalDemo::HandleClick(CDemoHost& host)
{
    const CVector& eye = host.GetClickEye();
    const CVector& direction = host.GetClickDirection();
    float fraction = kClickRayLength;
    CVector hitPoint;
    CPolygon* hitPolygon = nullptr;
    CSector* hitSector = nullptr;
    CPortal* hitPortal = nullptr;
    // A ray that meets nothing ends the click in every mode, so even the ball is thrown only
    // towards a surface. The caller has made sure a map is running.
    if (!m_currentMap->RayHit(eye, direction, fraction, hitPoint, hitPolygon, hitSector, hitPortal))
        return;
    switch (host.GetClickMode()) {
    case kClickBall:
        // The position LaunchBall sets is replaced just below, so the two calls must keep this
        // order.
        LaunchBall(m_ball, eye, direction, kLaunchDistance);
        // Not into or beyond a surface nearer than the launch distance.
        m_ball.frame.position = ThrownBallCentre(*m_currentMap, eye, direction, kLaunchDistance, kBallRadius);
        break;
    case kClickLightmap:
        PaintSpot(*hitPolygon, *hitSector, hitPoint, host.GetColorChoice());
        break;
    case kClickDecal:
        PlaceDecal(*hitPolygon, *hitSector, hitPoint, host.GetDecalType());
        break;
    default:
        break;
    }
}

void CPortalDemo::PaintSpot(CPolygon& polygon, CSector& sector, const CVector& point, int colorChoice)
{
    // An index of -1 marks a polygon without a lightmap, which has nothing to paint on.
    if (polygon.lightmapIndex == -1)
        return;
    const bool known = colorChoice >= 0 && colorChoice < static_cast<int>(sizeof(kSpotColors) / sizeof(kSpotColors[0]));
    const CColor color = known ? kSpotColors[colorChoice] : kSpotColors[0];
    float u = 0.0f;
    float v = 0.0f;
    polygon.GetLightmapCoords(point, u, v);
    polygon.AddLightmapSpot(u, v, kLightSpotRadius, color, sector.lightmaps);
}

// Builds a square in the polygon's plane, centred on point and upright as the camera sees it, and
// adds it to the polygon. The template and its corners are members reused for each decal, so they
// are rebuilt here from scratch.
void CPortalDemo::PlaceDecal(CPolygon& polygon, CSector& sector, const CVector& point, int decalType)
{
    const CVector& n = polygon.normal;
    if (std::fabs(m_camera.axis2.Dot(n)) <= kEdgeOnTolerance)
        return;
    // The camera's up axis with its part along the normal removed. For n = (0,0,1) and axis1 =
    // (0,0.8,0.6) this leaves (0,0.8,0), normalised to (0,1,0), and side becomes (1,0,0). If
    // nothing usable is left there is no upright direction and no decal.
    CVector up = m_camera.axis1.Subtract(n.Scale(m_camera.axis1.Dot(n)));
    if (!up.Normalize())
        return;
    const CVector side = up.Cross(n);

    m_decalTemplate.Free();
    float h = kFallbackDecalHalfSize;
    if (decalType >= 0 && decalType < kDecalKindCount) {
        const DecalKind& kind = kDecalKinds[decalType];
        m_decalTemplate.Allocate(4, g_textureTable.Find(kind.texture));
        m_decalTemplate.alpha = kind.alpha;
        m_decalTemplate.hasColor = 1;
        m_decalTemplate.color = kind.color;
        h = kind.halfSize;
    } else {
        m_decalTemplate.Allocate(4, g_textureTable.Find(kFallbackDecalTexture));
        m_decalTemplate.alpha = 255;
    }

    const CVector upH = up.Scale(h);
    const CVector sideH = side.Scale(h);
    // The corner order matches kDecalCornerUV: u grows along side and v along up. At corner 1, the
    // cross product of the edges to corners 0 and 2 points along n, so the decal faces the same
    // way as the polygon.
    m_decalCorners[0].position = point.Subtract(upH).Subtract(sideH);
    m_decalCorners[1].position = point.Add(upH).Subtract(sideH);
    m_decalCorners[2].position = point.Add(upH).Add(sideH);
    m_decalCorners[3].position = point.Subtract(upH).Add(sideH);
    for (int i = 0; i < 4; ++i)
        m_decalTemplate.SetCorner(i, i, kDecalCornerUV[i][0], kDecalCornerUV[i][1]);
    // Both computations read the corner positions and must follow them.
    m_decalTemplate.ComputeTextureAxes(m_decalCorners);
    m_decalTemplate.ComputePlane(m_decalCorners);

    CDecalSet* partnerSets = nullptr;
    if (polygon.decalPartner != nullptr && sector.partnerSectors != nullptr) {
        // The pointer difference is the polygon's index, valid because polygon is an element of
        // sector.polygons. A partner index outside the map leaves partnerSets null.
        const int partner = sector.partnerSectors[&polygon - sector.polygons];
        if (partner >= 0 && partner < m_currentMap->sectorCount)
            partnerSets = m_currentMap->GetSector(partner)->decalSets;
    }
    polygon.AddDecal(m_decalTemplate, m_decalCorners, m_currentMap->vertices, sector.decalSets, partnerSets);
}

void CPortalDemo::StepBall(uint32_t now)
{
    const uint32_t elapsed = now - m_lastBallStepTime;
    // Returning without touching m_lastBallStepTime lets short frames add up: at 4 ms a frame, the
    // third makes one step of 12 ms.
    if (elapsed <= kMinBallStepMs)
        return;
    if (m_currentMap != nullptr) {
        const CMapSphereQuery query(*m_currentMap);
        AdvanceBall(m_ball, elapsed, kBallGravity, kBallRadius, kBallInverseRadius, &query);
    } else {
        AdvanceBall(m_ball, elapsed, kBallGravity, kBallRadius, kBallInverseRadius, nullptr);
    }
    m_lastBallStepTime = now;
}

void CPortalDemo::UpdateMapContents(CDemoHost& host)
{
    CPortalMap& map = *m_currentMap;
    // The map's light order is a convention: the first light follows the camera and is switched by
    // Light 2, the second follows the ball and is switched by Light 1.
    CLight* cameraLight = map.lights.First();
    if (cameraLight != nullptr) {
        cameraLight->position = m_camera.position;
        cameraLight->enabled = host.IsLight2Checked() ? 1 : 0;
        CLight* ballLight = cameraLight->next;
        // The second light counts as the ball's only when a third follows it; in a map with just
        // two lights it keeps its own place and state.
        if (ballLight != nullptr && ballLight->next != nullptr) {
            ballLight->position = m_ball.frame.position;
            ballLight->enabled = host.IsLight1Checked() ? 1 : 0;
        }
    }
    map.avatar.frame = m_camera;
    map.avatar.mesh = &host.GetPyramidMesh();
    map.avatar.scale = CVector(1.0f, 1.0f, 1.0f);
    map.prop.frame = m_ball.frame;
    map.prop.mesh = &host.GetBallMesh();
    // The same radius the collisions use, so a change of kBallRadius alters the drawn size as
    // well.
    map.prop.scale = CVector(kBallRadius, kBallRadius, kBallRadius);
}

void CPortalDemo::BuildViewFrustum(bool narrow)
{
    const float k = narrow ? kNarrowSlope : kWideSlope;
    // The frustum is reused, so without clearing it would gain four planes each frame.
    m_frustum.ClearPlanes();
    m_frustum.eye = m_camera.position;
    m_frustum.direction = m_camera.axis2;
    const CVector side = m_camera.axis0.Scale(k);
    const CVector up = m_camera.axis1.Scale(k);
    // The normals point inwards and there is no near or far plane. With slope 3, a point at depth
    // 3 and -1 along axis0 gives 3 - 3 = 0, exactly on this plane; at -2 it gives -3 and lies
    // outside.
    m_frustum.AddPlane(m_camera.axis2.Add(side));
    m_frustum.AddPlane(m_camera.axis2.Add(up));
    m_frustum.AddPlane(m_camera.axis2.Subtract(side));
    m_frustum.AddPlane(m_camera.axis2.Subtract(up));
}

void CPortalDemo::Draw(CDemoHost& host, bool narrow)
{
    CRenderer* renderer = host.GetRenderer();
    renderer->SetFieldOfView(kFieldOfView);
    renderer->Clear(0);
    renderer->LoadIdentity();
    // The half turn about y reverses x and z, so forward is positive z here, as the square's
    // distance below assumes.
    renderer->Rotate(180.0f, 0.0f, 1.0f, 0.0f);
    renderer->BeginScene();
    renderer->PushMatrix();
    renderer->ApplyCameraFrame(&m_camera);
    // The renderer's count runs on across frames; the difference is this frame's share, 0 when no
    // map is drawn.
    const long lightPassesBefore = renderer->GetLightPassCount();
    if (m_currentMap != nullptr)
        m_currentMap->Render(renderer, m_frustum, -1, true);
    m_lightPasses = renderer->GetLightPassCount() - lightPassesBefore;
    // Drops the camera's transform, so the square that follows stays fixed in front of the viewer
    // instead of standing in the world.
    renderer->PopMatrix();
    if (narrow) {
        renderer->PushMatrix();
        renderer->Translate(0.0f, 0.0f, kSquareDistance);
        renderer->DrawQuad(CColor(255, 255, 255), kSquareAlpha, nullptr);
        renderer->PopMatrix();
    }
    // Leave the camera in the matrix between frames: the view's click command reads the
    // picking ray from it.
    renderer->ApplyCameraFrame(&m_camera);
    renderer->EndScene();
    PresentFrame(host, *renderer);
}

// Reports the running map's traversal figures, or zeros when no map is chosen.
void CPortalDemo::CountFrame(CFrameCounts& counts) const
{
    const CTraversalStats* stats = m_currentMap ? &m_currentMap->GetTraversalStats() : nullptr;
    counts.sectorsVisited = stats ? stats->sectorsVisited : 0;
    counts.walks = stats ? stats->walks : 0;
    counts.mirrorPasses = stats ? stats->mirrorPasses : 0;
}

// One line of text: "camera" with 12 numbers (position and three axes), then "ball" with 6
// (position and velocity).
std::string CPortalDemo::DescribeState() const
{
    const CVector camera[] = {m_camera.position, m_camera.axis0, m_camera.axis1, m_camera.axis2};
    const CVector ball[] = {m_ball.frame.position, m_ball.velocity};
    // Nine significant digits give every float back exactly.
    auto append = [](std::string& text, const CVector& v) {
        // Large enough: a number such as -1.23456789e-38 takes 15 characters, so three with their
        // spaces and the final null need 49.
        char numbers[64];
        std::snprintf(numbers, sizeof(numbers), " %.9g %.9g %.9g", v.x, v.y, v.z);
        text += numbers;
    };
    std::string state = "camera";
    for (const CVector& v : camera)
        append(state, v);
    state += " ball";
    for (const CVector& v : ball)
        append(state, v);
    return state;
}

void CPortalDemo::DescribeOverlay(const CDemoHost& /*host*/, COverlayRecord& record) const
{
    if (m_currentMap == nullptr) {
        record.AddText("no map chosen");
        return;
    }
    record.SetCamera(m_camera);
    const CTraversalStats& stats = m_currentMap->GetTraversalStats();
    for (int i = 0; i < stats.windowCount; ++i) {
        const CTraversalStats::Window& w = stats.windows[i];
        // Depths past the table share its last colour: depth 7 becomes index 4, red.
        const int depth = w.mirrorDepth < kDepthColourCount ? static_cast<int>(w.mirrorDepth) : kDepthColourCount - 1;
        // The outlines lie one after another in the shared array stats.points; firstPoint is where
        // this one begins.
        record.AddOutline(stats.points + w.firstPoint, w.pointCount, kDepthColours[depth]);
    }
    record.AddText("start sector %d", stats.startSector);
    record.AddText("sectors visited %d  walks %d", stats.sectorsVisited, stats.walks);
    record.AddText("planes in the largest view volume %d", stats.largestVolumePlanes);
    record.AddText("mirror levels drawn %u", stats.mirrorLevels);
    record.AddText("windows %d (not kept %d)", stats.windowCount, stats.windowsDropped);
    record.AddText("light passes %ld", m_lightPasses);
    record.AddText("mirror passes %d (left out %d)", stats.mirrorPasses, stats.mirrorPassesLeftOut);
    // This legend spells out kDepthColours by hand and must be changed with it.
    record.AddText("window depth: 0 green  1 cyan  2 magenta  3 orange  4+ red");
}

// The list ends at the null pointer, which is how a caller finds its length. The array is static,
// so the returned pointer stays valid after the call.
const char* const* CPortalDemo::KeyHelp() const
{
    static const char* const kLines[] = {
        "W S: forward, back   A D: slide left, right   R F: up, down   Q E: roll",
        "Esc: maneuver on or off, while on, Shift + mouse turns the camera",
        "click (maneuver off), by click mode: Ball throws the ball, Lightmap",
        "  paints a light spot, Decal places a decal of the chosen kind",
        "Map 1 - Map 5: the map   Light 1, Light 2: the lights",
        "Ctrl+O: open a map file   drop or paste (Ctrl+V) one on the view",
        "Test frustum: the view volume narrowed to the white square",
        nullptr,
    };
    return kLines;
}
