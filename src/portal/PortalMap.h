#pragma once

#include <vector>

#include "geometry/LightList.h"
#include "math/Color.h"
#include "math/Vector.h"
#include "portal/MapObject.h"
#include "portal/PortalTraversal.h"
#include "portal/TraversalStats.h"
#include "portal/WindowPixels.h"

class CFrustum;
class CPolygon;
class CPortal;
class CRenderer;
class CSector;
class CVertex;

// A world of convex sectors that see each other through portals and mirrors. The map
// owns one vertex array shared by every sector and portal, its lights and two placed
// objects, and the mirror plane stack that Render fills while it draws nested mirrors.
class CPortalMap {
public:
    // Deepest mirror nesting that is drawn.
    static constexpr unsigned int kMaxMirrorDepth = CPortalTraversal::kMaxMirrorDepth;
    // Mirror passes one frame may draw, whatever the map: beyond them the mirrors with the
    // smallest windows are left out, as mirrors beyond the deepest level are.
    static constexpr int kMirrorPassesPerFrame = 384;

    CPortal* portals = nullptr;     // owned
    int portalCount = 0;
    CSector* sectors = nullptr;     // owned
    int sectorCount = 0;
    CVertex* vertices = nullptr;    // owned
    int vertexCount = 0;
    unsigned int mirrorDepth = 0;   // nesting level of the mirror being drawn; 0 outside any
    CVector mirrorPlanePoints[kMaxMirrorDepth];   // level d: element d - 1, a point of its plane
    CVector mirrorPlaneNormals[kMaxMirrorDepth];  // level d: element d - 1, its normal
    CLightList lights;
    CMapObject avatar;              // drawn only inside mirrors
    CMapObject prop;                // drawn in every pass
    CColor ambientColor;            // base colour of the objects' lighting
    int mirrorPassBudget = kMirrorPassesPerFrame;  // mirror passes a frame may draw
    // Mirrors whose window covers no pixel of the view get no pass; off, every mirror with a
    // window gets one, as far as the budget goes (for comparison).
    bool mirrorPixelTest = true;
    // A reflection draws only the polygons of its sectors that can reach its mirror's
    // window; off, all of them (for comparison).
    bool reflectionCulling = true;

    CPortalMap() {}
    CPortalMap(const CPortalMap&) = delete;
    CPortalMap& operator=(const CPortalMap&) = delete;
    virtual ~CPortalMap();

    // Replaces the arrays by default-constructed ones of the given sizes (none for 0).
    void Allocate(int vertexCount, int sectorCount, int portalCount);
    // Deletes the sector, portal and vertex arrays, in that order; counts 0.
    void Free();
    // Prepares every sector, then computes every portal's plane.
    void Prepare();
    CSector* GetSector(int i) const;
    void SetAmbientColor(CColor color);

    // Nearest front-face hit of the ray over every sector's polygons (portals are never
    // hit). fraction: in, the largest of interest; lowered on a hit. Outputs are
    // written only on a hit; hitPortal is then null.
    bool RayHit(const CVector& origin, const CVector& direction, float& fraction, CVector& hitPoint,
                CPolygon*& hitPolygon, CSector*& hitSector, CPortal*& hitPortal) const;
    // Earliest contact of the sphere moving from centre by displacement with any
    // sector's polygons, edges or collision vertices; same fraction convention.
    bool SphereHit(const CVector& centre, const CVector& displacement, float radius, float& fraction,
                   CPolygon*& hitPolygon, CVector& contactNormal, CSector*& hitSector, CPortal*& hitPortal) const;

    // --- drawing (PortalMapRender.cpp, PortalMirror.cpp) ---
    // Draws the map as seen through frustum, starting in startSector (-1: the first
    // sector containing the eye; none draws only the objects). The caller has loaded the
    // camera into the model-view matrix. The traversal walks every pass of the frame
    // first; then each pass draws the reflections in the mirrors it saw, then the
    // objects, then the sectors it reached, farthest first when backToFront.
    void Render(CRenderer* renderer, const CFrustum& frustum, int startSector, bool backToFront);
    // What the last frame's traversal did (reset by each Render at mirror depth 0).
    const CTraversalStats& GetTraversalStats() const { return traversal.GetStats(); }

private:
    // How the frame's mirrors are bounded: the budget, and the view's pixel grid for the
    // mirrors' windows.
    CPortalTraversal::MirrorLimits MirrorLimits(CRenderer* renderer) const;
    // Draws the traversal's pass: the reflections in the mirrors it saw that got a pass,
    // in the order seen, then the objects and its sectors.
    void DrawPass(CRenderer* renderer, int pass);
    // Draws the reflection in the mirror a pass saw, limited to its window by stencil and
    // clip plane.
    void RenderMirror(CRenderer* renderer, const CSeenMirror& seen);
    // Limits the pass of level depth to seen's window (within the enclosing level's
    // rectangle), and gives the enclosing level's back.
    void HoldToWindow(CRenderer* renderer, unsigned int depth, const CSeenMirror& seen);
    void ReleaseWindow(CRenderer* renderer, unsigned int depth);
    // Sets up the camera of the reflection in mirror under the enclosing pass's camera,
    // in the model-view matrix (pushed by the caller).
    void LoadReflectedCamera(CRenderer* renderer, const CPortal& mirror) const;
    // The frame's draws that may sample lit lightmaps, in the order they are drawn (pass
    // and its reflections' first), with the eye of each pass's camera.
    void ListLitDraws(CRenderer* renderer, int pass);
    // Before the draw of litDraws[litDrawn]: when the draws prepared so far are drawn,
    // the lit lightmaps of as many of the next draws as the light target holds, in one
    // framebuffer bind.
    void PrepareLitDraws(CRenderer* renderer);
    void DrawObjects(CRenderer* renderer);
    // The sectors of pass in its draw order, each with the polygons the pass draws of it.
    void DrawSectors(CRenderer* renderer, const CTraversalPass& pass);
    // The first sector containing eye: the last frame's start sector or one of its
    // neighbours when the eye lies strictly inside it, otherwise the first in order; -1
    // for none.
    int FindStartSector(const CVector& eye);

    CPortalTraversal traversal;  // the frame's passes; its layout built by Prepare
    // A draw of the frame that may sample lit lightmaps: a sector of a pass, or the
    // surface of a mirror the pass saw (its index among the pass's mirrors).
    struct LitDraw {
        int pass;
        int sector;  // -1 for a mirror surface
        int mirror;
    };
    std::vector<LitDraw> litDraws;
    std::vector<CVector> passEyes;  // per pass, the position of the camera it is drawn with
    int litDrawn = 0;               // of litDraws, drawn so far
    int litPrepared = 0;            // of litDraws, prepared so far
    int lastStartSector = -1;
    // The scissor rectangle of each mirror level being drawn (level d: element d - 1),
    // and whether it has one.
    CPixelRect mirrorScissors[kMaxMirrorDepth];
    bool mirrorScissored[kMaxMirrorDepth] = {};
};
