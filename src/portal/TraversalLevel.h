#pragma once

#include <cstddef>
#include <vector>

#include "math/Vector.h"
#include "portal/PolygonClipping.h"
#include "portal/PortalLayout.h"
#include "portal/WindowMerge.h"
#include "portal/WindowVolume.h"

struct CIndexNode;

// A view into a sector waiting to be walked, or already walked. Most views are a cone from
// the eye over a window on the pass's screen, the plane one unit ahead of the eye along
// the pass's screen axis: the cone over the part of a portal the sender saw, or the union
// of several such cones while it stays convex, whichever portals they came through. It
// keeps a plane for each edge of its window, whose intersection is the cone. A solitary
// view has no such cone (the eye in the portal's plane, no clipped window, or a window
// beside the eye) and keeps the volume it was handed with.
struct CTraversalEntry {
    int from;        // the sector it was seen from; -1 once merged from several
    int next;        // next entry of the same sector list, -1 at the end
    int firstPoint;  // screen window corners relative to the eye, in CTraversalLevel::points
    int pointCount;
    int firstPlane;  // its window's edge planes (solitary: its volume), in CTraversalLevel::planes
    int planeCount;
    float scale;     // the size of coordinates whose rounding the screen corners carry
    bool solitary;   // walked on its own with its planes, never merged
};

// What a sector's walk hands the sector behind one of its portals.
struct CDeliveredView {
    int from;
    const CVector* window;  // the window on the portal
    int windowCount;
    const CVector* screen;  // the window on the screen, relative to the eye (not solitary)
    float scale;
    const CVector* volume;  // the volume through the window (solitary), else the window's
    int planeCount;         // edge planes
    bool solitary;
};

// Working storage of one traversal pass (one mirror level): per-sector state, the views
// waiting and walked, and the two queues of sectors. Its containers keep their capacity
// from pass to pass, so once they have grown to a map's needs a pass allocates nothing.
class CTraversalLevel {
public:
    struct SectorState {
        unsigned int pass;   // the pass that last set this state up
        CIndexNode* node;    // the sector's visit-list node; null while not reached
        int pending;         // first entry waiting to be walked, -1 for none
        int walked;          // first entry walked, -1 for none
        int senders;         // neighbours that may still send a view and have not been walked
        bool processed;      // walked at least once in this pass
        bool queued;         // in the ready queue
        bool waiting;        // in the waiting queue
        bool merged;         // walked with the pass's whole volume once the walk budget ran out
    };

    // The volume a sector is walked with (normalised), unless it is the pass's own.
    CVector walkPlanes[kMaxVolumePlanes];
    // Scratch of one sector walk: the corners of the portal looked through, its window, a
    // second clip buffer, and the window's view volume.
    CVector corners[kMaxClipPoints];
    CVector window[kMaxClipPoints];
    CVector clipScratch[kMaxClipPoints];
    int windowLabels[kMaxClipPoints];
    int clipScratchLabels[kMaxClipPoints];
    CVector volume[kMaxVolumePlanes];
    CVector screen[kMaxClipPoints];
    // Scratch of merging two windows.
    CVector mergeA[kMaxClipPoints];
    CVector mergeAPlanes[kMaxClipPoints];
    CVector mergeB[kMaxClipPoints];
    CVector mergeBPlanes[kMaxClipPoints];

    std::vector<CTraversalEntry> entries;
    // The entries' screen windows and planes; a pass uses them from the start, and the
    // storage stays for the next pass.
    std::vector<CPackedVector> points;
    std::vector<CPackedVector> planes;
    // The pass's own view volume.
    std::vector<CVector> rootPlanes;
    // The pass's eye and view direction.
    CVector eye{0, 0, 0};
    CVector direction{0, 0, 1};
    // The pass's screen: its axis (unit, the view's direction) and coordinates within it;
    // hasScreen false when the view has no direction.
    bool hasScreen = false;
    CVector screenAxis{0, 0, 1};
    CPlaneAxes screenAxes;
    // The largest coordinate of the pass's eye.
    float eyeSize = 0.0f;

    // Starts a pass over a map of sectorCount sectors and portalCount portals: every
    // sector untouched, no entries, no portal side known.
    void Begin(int sectorCount, int portalCount);
    // (eye - corner 0) . normal of portal p of layout, the side of its plane the pass's
    // eye is on: computed the first time it is asked for in the pass. p has corners.
    float EyeSide(int p, const CPortalLayout& layout, const CVector& eye)
    {
        PortalSide& side = m_sides[static_cast<std::size_t>(p)];
        if (side.pass != m_pass) {
            const CPortalLayout::Portal& portal = layout.GetPortal(p);
            side.pass = m_pass;
            side.value = eye.Subtract(portal.corner0.Unpack()).Dot(portal.normal.Unpack());
            // The corners are read when the portal is looked through, soon after.
            __builtin_prefetch(layout.Corners(portal));
        }
        return side.value;
    }
    // Starts reading what EyeSide keeps of portal p.
    void PrefetchSide(int p) const { __builtin_prefetch(&m_sides[static_cast<std::size_t>(p)]); }
    // True the first time s is touched in this pass, when its state has just been reset.
    bool Touch(int s)
    {
        SectorState& state = State(s);
        if (state.pass == m_pass)
            return false;
        state = SectorState{m_pass, nullptr, -1, -1, 0, false, false, false, false};
        return true;
    }
    SectorState& State(int s) { return m_sectors[static_cast<std::size_t>(s)]; }

    // Appends an entry for view (its screen window or its planes copied) and returns its
    // index.
    int AddEntry(const CDeliveredView& view);
    // Replaces the screen window of entry e.
    void ReplaceEntryWindow(int e, const CVector* screen, int count);
    // Replaces the planes of entry e.
    void ReplaceEntryPlanes(int e, const CVector* planes, int count);
    // When entry e's window and view share an edge and their union is convex there,
    // replaces e's window and planes with the union, as JoinAlongSharedEdge makes it, and
    // returns true; false otherwise, e unchanged.
    bool JoinEntryWindow(int e, const CWindowEdges& view);

    // Puts entry e first in the list of views waiting for s.
    void AddPending(int s, int e)
    {
        SectorState& state = State(s);
        if (state.pending == -1)
            ++m_pendingSectors;
        entries[static_cast<std::size_t>(e)].next = state.pending;
        state.pending = e;
    }
    // Hands over the list of views waiting for s: its first entry, -1 for none.
    int TakePending(int s)
    {
        SectorState& state = State(s);
        const int e = state.pending;
        if (e != -1)
            --m_pendingSectors;
        state.pending = -1;
        return e;
    }

    // A sector all of whose senders have been walked; walked first.
    void Ready(int s);
    // A sector with views that may still get more; walked when nothing is ready.
    void Wait(int s);
    // The next sector to walk, ready ones first, in the order they were queued; -1 when
    // no sector has views waiting.
    int Next();

private:
    struct PortalSide {
        unsigned int pass;  // the pass that computed value
        float value;
    };

    std::vector<SectorState> m_sectors;
    std::vector<PortalSide> m_sides;
    std::vector<int> m_ready;
    std::vector<int> m_waiting;
    int m_pendingSectors = 0;  // sectors with views waiting
    int m_pointsEnd = 0;       // points and planes in use by this pass
    int m_planesEnd = 0;
    std::size_t m_readyHead = 0;
    std::size_t m_waitingHead = 0;
    unsigned int m_pass = 0;
};
