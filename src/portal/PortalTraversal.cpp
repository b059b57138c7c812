#include "geometry/Vertex.h"
#include "portal/Frustum.h"
#include "portal/IndexList.h"
#include "portal/PolygonClipping.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "portal/WindowMerge.h"

// The traversal walks each sector once per distinct view into it rather than once per
// path: views arriving through the same portal are merged while their union is convex
// (the cone over a convex window is exactly the union of the cones over its parts), and
// a sector waits to be walked until every neighbour that can look into it has been
// walked, so that its views are complete by then. Views that still arrive later are
// walked on their own unless a view already walked holds them. Either way each sector
// is reached through exactly the rays that reach it along some path, as when every path
// is followed on its own.

namespace {

// A window point counts as inside a walked view's plane down to this fraction of the
// size of its coordinates and the eye's, times the plane normal's length (the points
// carry the rounding of their coordinates).
constexpr float kInsideWalkedFraction = 1e-5f;

float PortalEyeSide(const CPortal& portal, const CVertex* vertices, const CVector& eye)
{
    return eye.Subtract(vertices[portal.vertexIndices[0]].position).Dot(portal.normal);
}

int PlaneCount(const CFrustum& frustum)
{
    int count = 0;
    for (const CVectorNode* m = frustum.planes.head.next; m != &frustum.planes.tail; m = m->next)
        ++count;
    return count;
}

void SetPlanes(CFrustum& volume, const CFrustum& like, const CVector* planes, int planeCount)
{
    volume.ClearPlanes();
    volume.eye = like.eye;
    volume.direction = like.direction;
    for (int i = 0; i < planeCount; ++i)
        volume.AddPlane(planes[i]);
}

} // namespace

void CPortalMap::Traverse(CTraversalLevel& level, CRenderer* renderer, const CFrustum& root, int start,
                          bool backToFront, CIndexNode* head)
{
    level.Begin(sectorCount);
    TouchSector(level, start, root.eye);
    CTraversalLevel::SectorState& first = level.State(start);
    first.node = g_indexNodePool.NewNode(start, false);
    first.node->prev = head;
    first.node->next = head->next;
    head->next->prev = first.node;
    head->next = first.node;
    ++traversalStats.sectorsVisited;
    traversalStats.AddWalk(PlaneCount(root));
    WalkSector(level, start, root, -1, renderer, backToFront);
    level.State(start).processed = true;
    ReleaseNeighbours(level, start, root.eye);
    for (int s = level.Next(); s != -1; s = level.Next())
        WalkPending(level, s, root, renderer, backToFront);
}

void CPortalMap::WalkPending(CTraversalLevel& level, int sector, const CFrustum& root, CRenderer* renderer,
                             bool backToFront)
{
    int e = level.State(sector).pending;
    level.State(sector).pending = -1;
    const long long budget = static_cast<long long>(kWalksPerSector) * sectorCount;
    CFrustum volume;
    CVector* planes = level.volume;
    while (e != -1) {
        const CTraversalEntry entry = level.entries[static_cast<size_t>(e)];
        if (traversalStats.walks >= budget) {
            // Out of walks: one walk with the pass's whole volume stands for every view.
            if (!level.State(sector).merged) {
                level.State(sector).merged = true;
                traversalStats.AddWalk(PlaneCount(root));
                WalkSector(level, sector, root, -1, renderer, backToFront);
            }
        } else {
            for (int i = 0; i < entry.planeCount; ++i)
                planes[i] = level.planes[static_cast<size_t>(entry.firstPlane + i)];
            SetPlanes(volume, root, planes, entry.planeCount);
            traversalStats.AddWalk(entry.planeCount);
            WalkSector(level, sector, volume, entry.from, renderer, backToFront);
        }
        CTraversalLevel::SectorState& state = level.State(sector);
        level.entries[static_cast<size_t>(e)].next = state.walked;
        state.walked = e;
        e = entry.next;
    }
    if (!level.State(sector).processed) {
        level.State(sector).processed = true;
        ReleaseNeighbours(level, sector, root.eye);
    }
}

void CPortalMap::WalkSector(CTraversalLevel& level, int sector, const CFrustum& volume, int from,
                            CRenderer* renderer, bool backToFront)
{
    const CSector& s = sectors[sector];
    // The walk's scratch is only live within one portal's turn; a mirror's reflection
    // walks with the next level's.
    CVector* window = level.window;
    CVector* planes = level.volume;
    for (int pass = 0; pass < 2; ++pass) {
        const bool mirrorPass = pass == 0;
        for (int i = 0; i < s.portalCount; ++i) {
            const int index = s.portalIndices[i];
            const CPortal& portal = portals[index];
            if (portal.mirror != mirrorPass || !portal.Faces(volume.eye, vertices, sector) ||
                volume.planes.IsEmpty())
                continue;
            int windowCount = 0;
            const bool clipped = portal.ClipWindow(volume, vertices, window, windowCount);
            if (clipped && IsZeroAreaWindow(window, windowCount))
                continue;
            if (!clipped) {
                // A degenerate crossing fails the clip, but a corner inside still shows the
                // portal: it is looked through with the volume narrowed as without a
                // window, and its whole outline stands for the window.
                if (!portal.HasCornerInside(volume, vertices) || portal.cornerCount > kMaxClipPoints)
                    continue;
                windowCount = portal.cornerCount;
                for (int k = 0; k < windowCount; ++k)
                    window[k] = vertices[portal.vertexIndices[k]].position;
            }
            if (portal.mirror) {
                if (mirrorDepth >= kMaxMirrorDepth)
                    continue;
                const int planeCount =
                    portal.BuildWindowVolume(volume, window, clipped ? windowCount : 0, vertices, false, planes);
                CFrustum through;
                SetPlanes(through, volume, planes, planeCount);
                RenderMirror(portal, sector, renderer, volume, through, backToFront);
                continue;
            }
            const int next = portal.frontSector == sector ? portal.backSector : portal.frontSector;
            if (next == from || next < 0 || next >= sectorCount)
                continue;
            traversalStats.AddWindow(index, false, mirrorDepth, window, windowCount, mirrorPlanePoints,
                                     mirrorPlaneNormals);
            // With the eye in the portal's plane, or without a clipped window, the view
            // has no cone over its window: it is walked on its own.
            const bool solitary = !clipped || PortalEyeSide(portal, vertices, volume.eye) == 0.0f;
            const int planeCount = portal.BuildWindowVolume(volume, window, clipped ? windowCount : 0, vertices,
                                                            next == portal.backSector, planes);
            Deliver(level, next, index, sector, volume, window, windowCount, planes, planeCount, solitary);
        }
    }
}

void CPortalMap::Deliver(CTraversalLevel& level, int sector, int portal, int from, const CFrustum& seenWith,
                         const CVector* window, int windowCount, const CVector* volume, int planeCount, bool solitary)
{
    TouchSector(level, sector, seenWith.eye);
    if (level.State(sector).node == nullptr) {
        // First reached: linked right after the sector it is seen from.
        CIndexNode* parent = level.State(from).node;
        CIndexNode* node = g_indexNodePool.NewNode(sector, false);
        node->prev = parent;
        node->next = parent->next;
        parent->next->prev = node;
        parent->next = node;
        level.State(sector).node = node;
        ++traversalStats.sectorsVisited;
    }
    if (level.State(sector).processed &&
        WasWalkedWith(level, sector, portal, seenWith.eye, window, windowCount))
        return;

    bool merged = false;
    if (!solitary) {
        CVector* mine = level.mergeA;
        CVector* both = level.mergeB;
        CVector* planes = level.mergePlanes;
        for (int e = level.State(sector).pending; e != -1 && !merged; e = level.entries[static_cast<size_t>(e)].next) {
            const CTraversalEntry& entry = level.entries[static_cast<size_t>(e)];
            if (entry.portal != portal || entry.solitary)
                continue;
            for (int i = 0; i < entry.pointCount; ++i)
                mine[i] = level.points[static_cast<size_t>(entry.firstPoint + i)];
            int bothCount = 0;
            if (!MergeWindows(mine, entry.pointCount, window, windowCount, portals[portal].normal, both, bothCount))
                continue;
            const int bothPlanes = WindowConePlanes(seenWith.eye, both, bothCount, planes);
            level.ReplaceEntryGeometry(e, both, bothCount, planes, bothPlanes);
            merged = true;
        }
    }
    if (!merged) {
        const int e = level.AddEntry(portal, from, window, windowCount, volume, planeCount, solitary);
        level.entries[static_cast<size_t>(e)].next = level.State(sector).pending;
        level.State(sector).pending = e;
    }
    const CTraversalLevel::SectorState& state = level.State(sector);
    if (state.processed || state.senders <= 0)
        level.Ready(sector);
    else
        level.Wait(sector);
}

bool CPortalMap::WasWalkedWith(CTraversalLevel& level, int sector, int portal, const CVector& eye,
                               const CVector* window, int windowCount) const
{
    for (int e = level.State(sector).walked; e != -1; e = level.entries[static_cast<size_t>(e)].next) {
        const CTraversalEntry& entry = level.entries[static_cast<size_t>(e)];
        if (entry.portal != portal || entry.solitary)
            continue;
        bool inside = true;
        const float eyeSize = eye.LengthSquared();
        for (int i = 0; i < windowCount && inside; ++i) {
            const CVector g = window[i].Subtract(eye);
            const float size = eyeSize > window[i].LengthSquared() ? eyeSize : window[i].LengthSquared();
            for (int p = 0; p < entry.planeCount && inside; ++p) {
                const CVector& m = level.planes[static_cast<size_t>(entry.firstPlane + p)];
                const float d = g.Dot(m);
                inside = d >= 0.0f ||
                         d * d <= kInsideWalkedFraction * kInsideWalkedFraction * (size + 1.0f) * m.LengthSquared();
            }
        }
        if (inside)
            return true;
    }
    return false;
}

void CPortalMap::TouchSector(CTraversalLevel& level, int sector, const CVector& eye) const
{
    if (!level.Touch(sector))
        return;
    const CSector& s = sectors[sector];
    int senders = 0;
    for (int i = 0; i < s.portalCount; ++i) {
        const CPortal& portal = portals[s.portalIndices[i]];
        if (portal.mirror || portal.cornerCount < 1)
            continue;
        const float d = PortalEyeSide(portal, vertices, eye);
        if (d == 0.0f || (portal.frontSector == sector && d < 0.0f) || (portal.backSector == sector && d > 0.0f))
            ++senders;
    }
    level.State(sector).senders = senders;
}

void CPortalMap::ReleaseNeighbours(CTraversalLevel& level, int sector, const CVector& eye) const
{
    const CSector& s = sectors[sector];
    for (int i = 0; i < s.portalCount; ++i) {
        const CPortal& portal = portals[s.portalIndices[i]];
        if (portal.mirror || portal.cornerCount < 1)
            continue;
        const float d = PortalEyeSide(portal, vertices, eye);
        const bool looksInto =
            d == 0.0f || (portal.frontSector == sector && d > 0.0f) || (portal.backSector == sector && d < 0.0f);
        const int other = portal.frontSector == sector ? portal.backSector : portal.frontSector;
        if (!looksInto || other < 0 || other >= sectorCount || other == sector)
            continue;
        TouchSector(level, other, eye);
        CTraversalLevel::SectorState& state = level.State(other);
        if (--state.senders <= 0 && state.pending != -1 && !state.processed)
            level.Ready(other);
    }
}
