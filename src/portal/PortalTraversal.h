#pragma once

#include <vector>

#include "math/ObjectFrame.h"
#include "math/Vector.h"
#include "portal/PortalLayout.h"
#include "portal/TraversalLevel.h"
#include "portal/TraversalStats.h"
#include "portal/WindowPixels.h"

class CDecalSet;
class CFrustum;
struct CIndexNode;
class CPolygon;
class CPortal;
class CSector;
class CVertex;

// A mirror a pass saw, for the mirror pass to draw from: the part of it inside the view
// (its window), the view volume through that window, the pixels the window covers, and
// the pass that draws its reflection.
struct CSeenMirror {
    int portal;      // index into the map's portals
    int sector;      // the sector it was seen from, its own
    int firstPoint;  // its window, in CPortalTraversal::MirrorPoints
    int pointCount;
    int firstPlane;  // the volume through its window (unit normals), in CPortalTraversal::MirrorPlanes
    int planeCount;
    float area;         // pixels its window covers where it shows
    CPixelRect bounds;  // the view pixels its window may touch
    bool hasBounds;     // false without the view's pixel grid
    int pass;           // the pass of its reflection; -1 when it gets none within the frame's budget
};

// A run of a sector's polygons a pass draws: polygons first .. first + count - 1.
struct CPolygonRun {
    int first;
    int count;
};

// One pass of a frame: the direct view, or the reflection in a mirror an enclosing pass
// saw, with what it reached.
struct CTraversalPass {
    unsigned int depth;  // its mirror depth: 0 for the direct view
    int firstSector;     // the sectors it reached, in drawing order, in CPortalTraversal::DrawOrder
    int sectorCount;
    int firstMirror;     // the mirrors it saw, in the order seen, in CPortalTraversal::Mirrors
    int mirrorCount;
};

// The front end of the portal map's drawing: walks every pass of a frame (the direct view
// and, nested in the mirrors it sees, the reflections as deep as kMaxMirrorDepth) before
// anything is drawn, and gives for each pass the sectors to draw and the mirrors seen.
// It owns the packed layout of the map's portals it walks, the working storage of a walk
// and the frame's counters. What it keeps for a frame stays until the next frame starts;
// its storage keeps its capacity, so once grown to a map's needs a frame allocates nothing.
class CPortalTraversal {
public:
    // Deepest mirror nesting that is walked.
    static constexpr unsigned int kMaxMirrorDepth = 8;
    // Sector walks one frame may make, per sector of the map; beyond them every sector
    // still to be walked is walked once more with its pass's whole view volume.
    static constexpr int kWalksPerSector = 8;

    // How a frame's mirrors are bounded.
    struct MirrorLimits {
        int passBudget;  // mirror passes the frame may make, largest windows first
        // Set: the view's pixel grid, and mirrors whose window covers no pixel centre get
        // no pass.
        bool pixelTest;
        CObjectFrame camera;  // the frame's camera, with the grid of width x height pixels
        int width;
        int height;
        float focalLength;
        // Set: a reflection draws only the polygons of its sectors that can reach its
        // mirror's window; otherwise every polygon (for comparison).
        bool culling;
    };

    // Packs the portals of the map's arrays (PortalLayout.h); also done by Traverse when
    // the counts have changed since.
    void Build(const CSector* sectors, int sectorCount, const CPortal* portals, int portalCount,
               const CVertex* vertices);
    void Clear();

    // Walks the frame seen through root from sector start (none: no pass at all), at
    // mirror depth depth within the mirrors of planePoints / planeNormals (a point and
    // the normal of the planes of levels 1 .. depth), every pass's sectors listed
    // farthest first when backToFront. The reflections are walked in the order their
    // mirrors are seen, each right after the pass that saw them, within limits. The
    // counters restart when depth is 0.
    void Traverse(const CSector* sectors, int sectorCount, const CPortal* portals, int portalCount,
                  const CVertex* vertices, const CFrustum& root, int start, unsigned int depth,
                  const CVector* planePoints, const CVector* planeNormals, const MirrorLimits& limits,
                  bool backToFront);

    // The frame's passes: pass 0 is the root's (none when the frame had no start sector),
    // the others follow in the order they were walked.
    int PassCount() const { return static_cast<int>(m_passes.size()); }
    const CTraversalPass& GetPass(int pass) const { return m_passes[static_cast<std::size_t>(pass)]; }
    const int* DrawOrder(const CTraversalPass& pass) const { return m_drawOrder.data() + pass.firstSector; }
    // The polygons pass draws of the sector at position k of its draw order, as count runs
    // in the sector's order: all of them in the direct view, in a reflection those that
    // can reach its mirror's window (none may be left).
    const CPolygonRun* Runs(const CTraversalPass& pass, int k, int& count) const
    {
        const SectorRuns& runs = m_sectorRuns[static_cast<std::size_t>(pass.firstSector + k)];
        count = runs.count;
        return m_runs.data() + runs.first;
    }
    const CSeenMirror* Mirrors(const CTraversalPass& pass) const { return m_mirrors.data() + pass.firstMirror; }
    const CVector* MirrorPoints(const CSeenMirror& seen) const { return m_mirrorPoints.data() + seen.firstPoint; }
    const CVector* MirrorPlanes(const CSeenMirror& seen) const { return m_mirrorPlanes.data() + seen.firstPlane; }
    // What the last frame did.
    const CTraversalStats& GetStats() const { return m_stats; }

private:
    // Walks one pass at m_depth from start with the volume of planeCount unit planes
    // through eye, lists what it reached, then walks the reflections of the mirrors it saw
    // that get a pass. Returns the pass's index.
    int TraversePass(int start, const CVector& eye, const CVector& direction, const CVector* planes, int planeCount,
                     bool backToFront);
    // Grants passes from the frame's budget to the mirrors pass saw, largest windows
    // first, and walks the reflections of the granted ones in the order seen.
    void TraverseMirrors(int pass, const CVector& eye, const CVector& direction, bool backToFront);
    // Lists the polygon runs of every sector of pass (just walked, its volume in m_level),
    // culled when it is the reflection in a mirror the frame saw.
    void ListRuns(const CTraversalPass& pass, bool reflection);
    // True when polygon, of a sector with decalSets, may put fragments inside the volume of
    // planeCount unit planes through eye.
    static bool MayReach(const CPolygon& polygon, const CDecalSet* decalSets, const CVertex* vertices,
                         const CVector& eye, const CVector* planes, int planeCount);

    // --- one pass's walk (PortalTraversal.cpp) ---
    // Walks from start through every portal seen, linking the sectors reached into the
    // visit list after head and listing the mirrors seen.
    void Walk(int start, CIndexNode* head);
    // Looks from sector, seen from sector from, through its mirrors and then its portals
    // with the volume of volumeCount planes through the pass's eye; what each portal shows
    // goes to the sector behind it.
    void WalkSector(int sector, const CVector* volume, int volumeCount, int from);
    // Walks each view waiting for sector (all of them as one, with the pass's volume, once
    // the frame's walks are spent).
    void WalkPending(int sector);
    // Hands sector the view a neighbour's walk saw it through: merged into a waiting view
    // when their union on the screen is convex, dropped when a view already walked holds
    // it.
    void Deliver(int sector, const CDeliveredView& view);
    // True when the eye, in the plane of portal (corners its corner positions), stands
    // within its outline and some of the volume of volumeCount planes through it lies
    // beyond the plane as seen from sector.
    bool LooksThroughFromWithin(const CPortalLayout::Portal& portal, const CVector* corners, int sector,
                                const CVector* volume, int volumeCount);
    // True when a view of sector already walked holds all of window.
    bool WasWalkedWith(int sector, const CVector* window, int windowCount);
    // Sets sector up for the pass the first time it is met: the neighbours it can be seen
    // through.
    void TouchSector(int sector);
    // The first time: how many neighbours can send sector a view.
    void CountSenders(int sector);
    // The sector across link that sector looks into: through an opening facing the eye
    // from sector; -1 for none.
    int NeighbourLookedInto(int sector, const CPortalLayout::Link& link);
    // Before sector is walked: starts reading the state and the portals of the neighbours
    // it looks into, which its walk touches first (their links were asked for when sector
    // was touched).
    void PrefetchAhead(int sector);
    // After sector's first walk: the neighbours it looks into have one sender less.
    void ReleaseNeighbours(int sector);
    // Records a mirror seen from sector: its window of pointCount points, the volume
    // through it of planeCount planes (each normalised here), the window's pixels.
    void AddMirror(int portal, int sector, const CVector* window, int pointCount, const CVector* planes,
                   int planeCount, float area, const CPixelRect& bounds, bool hasBounds);

    CPortalLayout m_layout;   // the portals as a walk reads them
    CTraversalLevel m_level;  // working storage of the pass being walked
    int m_sectorCount = 0;
    unsigned int m_depth = 0;  // mirror depth of the pass being walked
    // A point and the normal of the mirror plane of each level 1 .. m_depth.
    CVector m_planePoints[kMaxMirrorDepth];
    CVector m_planeNormals[kMaxMirrorDepth];
    CWindowPixels m_pixels;  // the frame's view, for the pixels of mirror windows
    int m_passesLeft = 0;      // of the frame's mirror budget
    int m_passesPromised = 0;  // to mirrors of enclosing passes not walked yet

    // The map's arrays the frame was walked on.
    const CSector* m_sectors = nullptr;
    const CVertex* m_vertices = nullptr;
    bool m_culling = true;

    // Per entry of m_drawOrder: its runs in m_runs.
    struct SectorRuns {
        int first;
        int count;
    };

    // The frame: its passes, their draw orders and the mirrors they saw.
    std::vector<CTraversalPass> m_passes;
    std::vector<int> m_drawOrder;
    std::vector<SectorRuns> m_sectorRuns;
    std::vector<CPolygonRun> m_runs;
    std::vector<CSeenMirror> m_mirrors;
    std::vector<CVector> m_mirrorPoints;
    std::vector<CVector> m_mirrorPlanes;
    std::vector<int> m_mirrorRanks;   // one pass's mirrors by window area
    std::vector<CVector> m_reflected;  // the volumes of the reflections being walked, a stack
    CTraversalStats m_stats;
};
