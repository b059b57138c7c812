#pragma once

#include <cstddef>
#include <vector>

#include "math/Vector.h"
#include "portal/PolygonClipping.h"
#include "portal/PortalLayout.h"
#include "portal/WindowVolume.h"

struct CIndexNode;

// A view into a sector waiting to be walked, or already walked: the window through which
// it is seen on one of its portals and the view volume through that window.
struct CTraversalEntry {
    int portal;      // index into the map's portals
    int from;        // the sector it was seen from
    int next;        // next entry of the same sector list, -1 at the end
    int firstPoint;  // window corners, in CTraversalLevel::points
    int pointCount;
    int firstPlane;  // view volume plane normals (not normalised), in CTraversalLevel::planes
    int planeCount;
    bool solitary;   // no cone over the window (the eye in the portal's plane, or no clip):
                     // walked on its own, never merged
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
    CVector volume[kMaxVolumePlanes];
    // Scratch of merging two windows.
    CVector mergeA[kMaxClipPoints];
    CVector mergeB[kMaxClipPoints];
    CVector mergePlanes[kMaxClipPoints];

    std::vector<CTraversalEntry> entries;
    std::vector<CPackedVector> points;
    std::vector<CPackedVector> planes;
    // The pass's own view volume.
    std::vector<CVector> rootPlanes;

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
    // True the first time s is touched in this pass, when its state has just been reset.
    bool Touch(int s);
    SectorState& State(int s) { return m_sectors[static_cast<std::size_t>(s)]; }

    // Appends an entry (its window and planes copied) and returns its index.
    int AddEntry(int portal, int from, const CVector* window, int windowCount, const CVector* volume, int planeCount,
                 bool solitary);
    // Replaces the window and planes of entry e.
    void ReplaceEntryGeometry(int e, const CVector* window, int windowCount, const CVector* volume, int planeCount);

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
    std::size_t m_readyHead = 0;
    std::size_t m_waitingHead = 0;
    unsigned int m_pass = 0;
};
