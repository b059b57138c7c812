#pragma once

#include "geometry/LightList.h"
#include "math/Color.h"
#include "math/Vector.h"
#include "portal/MapObject.h"
#include "portal/PortalLayout.h"
#include "portal/TraversalLevel.h"
#include "portal/TraversalStats.h"
#include "portal/WindowPixels.h"

class CFrustum;
struct CIndexNode;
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
    static constexpr unsigned int kMaxMirrorDepth = 8;
    // Sector walks one frame may make, per sector of the map; beyond them every sector
    // still to be walked is walked once more with its pass's whole view volume.
    static constexpr int kWalksPerSector = 8;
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
    // camera into the model-view matrix. The traversal lists the sectors and mirrors
    // seen; the mirrors' reflections are drawn, then the objects, then the sectors
    // reached, farthest first when backToFront.
    void Render(CRenderer* renderer, const CFrustum& frustum, int startSector, bool backToFront);
    // What the last frame's traversal did (reset by each Render at mirror depth 0).
    const CTraversalStats& GetTraversalStats() const { return traversalStats; }

private:
    // At the start of a frame: the view's pixel grid for the mirrors' windows, and the
    // frame's whole mirror budget.
    void BeginMirrorBudget(CRenderer* renderer);
    // Draws the reflections in the mirrors level saw, in the order seen, those that get a
    // pass within the budget: the largest windows first.
    void DrawMirrors(CTraversalLevel& level, CRenderer* renderer, bool backToFront);
    // Draws the reflection in the mirror level saw, limited to its window by stencil and
    // clip plane.
    void RenderMirror(const CTraversalLevel& level, const CSeenMirror& seen, CRenderer* renderer, bool backToFront);
    // Limits the pass of level depth to seen's window (within the enclosing level's
    // rectangle), and gives the enclosing level's back.
    void HoldToWindow(CRenderer* renderer, unsigned int depth, const CSeenMirror& seen);
    void ReleaseWindow(CRenderer* renderer, unsigned int depth);
    void DrawObjects(CRenderer* renderer);
    // The sectors of drawOrder in that order, their lit lightmaps prepared ahead in as few
    // batches as the renderer's light target allows.
    void DrawSectors(CRenderer* renderer, const std::vector<int>& drawOrder);
    // The first sector containing eye: the last frame's start sector or one of its
    // neighbours when the eye lies strictly inside it, otherwise the first in order; -1
    // for none.
    int FindStartSector(const CVector& eye);

    // --- traversal (PortalTraversal.cpp) ---
    // Walks from start through every portal seen through root, linking the sectors
    // reached into the visit list after head and listing the mirrors seen in level.
    void Traverse(CTraversalLevel& level, const CFrustum& root, int start, CIndexNode* head);
    // Looks from sector, seen from sector from, through its mirrors and then its portals
    // with the volume of volumeCount planes through root's eye; what each portal shows
    // goes to the sector behind it.
    void WalkSector(CTraversalLevel& level, int sector, const CFrustum& root, const CVector* volume, int volumeCount,
                    int from);
    // Walks each view waiting for sector (all of them as one, with root, once the frame's
    // walks are spent).
    void WalkPending(CTraversalLevel& level, int sector, const CFrustum& root);
    // Hands sector the view a neighbour's walk saw it through: merged into a waiting view
    // when their union on the screen is convex, dropped when a view already walked holds
    // it.
    void Deliver(CTraversalLevel& level, int sector, const CDeliveredView& view, const CVector& eye);
    // True when eye, in the plane of portal (corners its corner positions), stands within
    // its outline and some of the volume of volumeCount planes through it lies beyond the
    // plane as seen from sector.
    bool LooksThroughFromWithin(CTraversalLevel& level, const CPortalLayout::Portal& portal, const CVector* corners,
                                int sector, const CVector& eye, const CVector* volume, int volumeCount) const;
    // True when a view of sector already walked holds all of window.
    bool WasWalkedWith(CTraversalLevel& level, int sector, const CVector& eye, const CVector* window,
                       int windowCount) const;
    // Sets sector up for the pass the first time it is met: the neighbours it can be seen
    // through.
    void TouchSector(CTraversalLevel& level, int sector, const CVector& eye) const;
    // The first time: how many neighbours can send sector a view.
    void CountSenders(CTraversalLevel& level, int sector, const CVector& eye) const;
    // The sector across link that sector looks into: through an opening facing the eye
    // from sector; -1 for none.
    int NeighbourLookedInto(CTraversalLevel& level, int sector, const CPortalLayout::Link& link,
                            const CVector& eye) const;
    // Before sector is walked: starts reading the state and the portals of the neighbours
    // it looks into, which its walk touches first (their links were asked for when sector
    // was touched).
    void PrefetchAhead(CTraversalLevel& level, int sector, const CVector& eye) const;
    // After sector's first walk: the neighbours it looks into have one sender less.
    void ReleaseNeighbours(CTraversalLevel& level, int sector, const CVector& eye) const;

    CPortalLayout layout;  // the portals as the traversal reads them; built by Prepare
    CTraversalLevel levels[kMaxMirrorDepth + 1];
    int lastStartSector = -1;
    CTraversalStats traversalStats;
    CWindowPixels windowPixels;     // the frame's view, for the pixels of mirror windows
    int renderNesting = 0;          // Render calls under way: 1 in the outermost
    int mirrorPassesLeft = 0;       // of the frame's budget
    int mirrorPassesPromised = 0;   // to mirrors of enclosing levels not drawn yet
    // The scissor rectangle of each mirror level being drawn (level d: element d - 1),
    // and whether it has one.
    CPixelRect mirrorScissors[kMaxMirrorDepth];
    bool mirrorScissored[kMaxMirrorDepth] = {};
};
