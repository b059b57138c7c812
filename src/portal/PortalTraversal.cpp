#include <algorithm>
#include <cmath>

#include "geometry/Vertex.h"
#include "math/IndexList.h"
#include "portal/PlaneRange.h"
#include "portal/PolygonClipping.h"
#include "portal/Portal.h"
#include "portal/PortalTraversal.h"
#include "portal/PortalTolerances.h"
#include "portal/WindowMerge.h"
#include "portal/WindowVolume.h"

// The traversal walks each sector once per distinct view into it rather than once per
// path. A view is the cone from the eye over the part of a portal the sender saw; views
// into one sector merge while their union stays convex, whichever portals they came
// through, the union taken on the pass's screen (the plane one unit ahead of the eye
// along the view's direction, which every cone of the pass crosses), where the cone over a
// convex window is exactly the union of the cones over its parts. A sector waits to be
// walked until every neighbour that can look into it has been walked, so that its views
// are complete by then. Views that still arrive later are walked on their own unless a
// view already walked holds them. Either way each sector is reached through exactly the
// rays that reach it along some path, as when every path is followed on its own: a ray
// inside a view's cone that reaches the sector crossed the portal it came through inside
// the window the cone is over.
//
// Every walk of a pass shares the pass's eye, so the side of each portal's plane the eye
// is on is computed once per pass; the portals' planes and corners are read from the
// map's packed layout.

namespace {

// True when the portal, its plane at eyeSide from the eye, faces the eye looked at from
// fromSector (PortalFacesEye).
inline bool Faces(const CPortalLayout::Portal& portal, float eyeSide, int fromSector)
{
    return PortalFacesEye(eyeSide, portal.mirror, portal.frontSector, portal.backSector, fromSector);
}

// Half the side of the square, one unit beyond a portal's plane, that the view volume is
// clipped to when it is asked whether it reaches beyond the plane.
constexpr float kBeyondSquareHalfSide = 1000.0f;

// True when eye, in the plane of the portal with unit normal n, lies within its outline of
// cornerCount corners or on its edges.
bool IsWithinOutline(const CVector* corners, int cornerCount, const CVector& n, const CVector& eye)
{
    if (cornerCount < 3)
        return false;
    bool below = false;
    bool above = false;
    const float size = 1.0f + std::max(LargestCoordinate(&eye, 1), LargestCoordinate(corners, cornerCount));
    for (int k = 0; k < cornerCount; ++k) {
        const CVector& a = corners[k];
        const CVector edge = corners[k + 1 < cornerCount ? k + 1 : 0].Subtract(a);
        const float side = edge.Cross(eye.Subtract(a)).Dot(n);
        const float tolerance = kWithinOutlineFraction * size * std::sqrt(edge.LengthSquared());
        below = below || side < -tolerance;
        above = above || side > tolerance;
    }
    return !(below && above);
}

// True when some of the volume of planeCount planes through eye lies beyond the plane
// through eye with unit normal beyond: the square one unit along beyond, across it, keeps
// some area inside every plane. out and scratch (with their labels) are clip buffers.
bool ReachesBeyond(const CVector& eye, const CVector& beyond, const CVector* planes, int planeCount, CVector* out,
                   CVector* scratch, int* outLabels, int* scratchLabels)
{
    CVector u = beyond.Cross(std::fabs(beyond.x) < 0.9f ? CVector(1, 0, 0) : CVector(0, 1, 0));
    if (!u.Normalize())
        return false;
    const CVector v = beyond.Cross(u).Scale(kBeyondSquareHalfSide);
    u = u.Scale(kBeyondSquareHalfSide);
    const CVector centre = eye.Add(beyond);
    const CVector square[] = {centre.Add(u).Add(v), centre.Subtract(u).Add(v), centre.Subtract(u).Subtract(v),
                              centre.Add(u).Subtract(v)};
    int count = 0;
    const CVector* part =
        ClipLabelledPolygonToPlanes(square, 4, eye, planes, planeCount, out, scratch, outLabels, scratchLabels, count);
    return part != nullptr && !IsZeroAreaWindow(part, count);
}

// True when some corner lies inside every plane of the volume.
bool HasCornerInside(const CVector* corners, int cornerCount, const CVector& eye, const CVector* volume,
                     int volumeCount)
{
    const CPlaneArrayRange planes(volume, volumeCount);
    for (int k = 0; k < cornerCount; ++k)
        if (PlaneTests::IsInsideAll(planes, eye, corners[k]))
            return true;
    return false;
}

// The window seen from eye on the screen across unit axis: each point's direction from
// the eye scaled to unit length along the axis. scale is the size of coordinates whose
// rounding the screen points carry; eyeSize is the eye's largest coordinate. False when a
// point lies too near the plane through the eye across the axis, or behind it.
bool ToScreen(const CVector* window, int count, const CVector& eye, float eyeSize, const CVector& axis,
              CVector* screen, float& scale)
{
    scale = 0.0f;
    for (int i = 0; i < count; ++i) {
        const CVector g = window[i].Subtract(eye);
        const float depth = g.Dot(axis);
        if (!(depth > 0.0f) || depth * depth < kMinScreenCosine * kMinScreenCosine * g.LengthSquared())
            return false;
        const float k = 1.0f / depth;
        screen[i] = g.Scale(k);
        scale = std::max(scale, std::max(eyeSize, LargestCoordinate(&window[i], 1)) * k);
    }
    return true;
}

} // namespace

inline void CPortalTraversal::TouchSector(int sector)
{
    if (m_level.Touch(sector))
        CountSenders(sector);
}

void CPortalTraversal::Walk(int start, CIndexNode* head)
{
    CTraversalLevel& level = m_level;
    const CVector& eye = level.eye;
    level.eyeSize = LargestCoordinate(&eye, 1);
    level.screenAxis = level.direction;
    level.hasScreen = level.screenAxis.Normalize();
    if (level.hasScreen)
        level.screenAxes = CPlaneAxes(level.screenAxis);
    TouchSector(start);
    CTraversalLevel::SectorState& first = level.State(start);
    first.node = g_indexNodePool.NewNode(start, false);
    first.node->prev = head;
    first.node->next = head->next;
    head->next->prev = first.node;
    head->next = first.node;
    ++m_stats.sectorsVisited;
    const int rootCount = static_cast<int>(level.rootPlanes.size());
    m_stats.AddWalk(rootCount);
    WalkSector(start, level.rootPlanes.data(), rootCount, -1);
    level.State(start).processed = true;
    ReleaseNeighbours(start);
    for (int s = level.Next(); s != -1; s = level.Next())
        WalkPending(s);
}

void CPortalTraversal::WalkPending(int sector)
{
    CTraversalLevel& level = m_level;
    PrefetchAhead(sector);
    int e = level.TakePending(sector);
    const long long budget = static_cast<long long>(kWalksPerSector) * m_sectorCount;
    CVector* planes = level.walkPlanes;
    while (e != -1) {
        const CTraversalEntry entry = level.entries[static_cast<size_t>(e)];
        if (m_stats.walks >= budget) {
            // Out of walks: one walk with the pass's whole volume stands for every view.
            if (!level.State(sector).merged) {
                level.State(sector).merged = true;
                const int rootCount = static_cast<int>(level.rootPlanes.size());
                m_stats.AddWalk(rootCount);
                WalkSector(sector, level.rootPlanes.data(), rootCount, -1);
            }
        } else {
            const CPackedVector* stored = level.planes.data() + entry.firstPlane;
            int planeCount = entry.planeCount;
            if (entry.solitary) {
                for (int i = 0; i < planeCount; ++i) {
                    planes[i] = stored[i].Unpack();
                    planes[i].Normalize();
                }
            } else {
                planeCount = VolumeOfEdgePlanes(stored, planeCount, planes);
            }
            m_stats.AddWalk(planeCount);
            WalkSector(sector, planes, planeCount, entry.from);
        }
        CTraversalLevel::SectorState& state = level.State(sector);
        level.entries[static_cast<size_t>(e)].next = state.walked;
        state.walked = e;
        e = entry.next;
    }
    if (!level.State(sector).processed) {
        level.State(sector).processed = true;
        ReleaseNeighbours(sector);
    }
}

void CPortalTraversal::WalkSector(int sector, const CVector* volume, int volumeCount, int from)
{
    if (volumeCount <= 0)
        return;
    CTraversalLevel& level = m_level;
    const CVector& eye = level.eye;
    const CPortalLayout& layout = m_layout;
    // The walk's scratch is only live within one portal's turn.
    CVector* planes = level.volume;
    // Mirrors are looked into before openings are looked through: the layout lists a
    // sector's mirrors first.
    const CPortalLayout::Link* linksEnd = layout.LinksEnd(sector);
    for (const CPortalLayout::Link* link = layout.LinksBegin(sector); link != linksEnd; ++link) {
        const CPortalLayout::Portal& portal = layout.GetPortal(link->portal);
        if (portal.cornerCount < 1)
            continue;
        const float eyeSide = level.EyeSide(link->portal, layout, eye);
        // Without room for its corners a portal is never clipped, so never seen.
        if (!Faces(portal, eyeSide, sector) || portal.cornerCount > kMaxClipPoints)
            continue;
        const CPackedVector* packed = layout.Corners(portal);
        CVector* corners = level.corners;
        for (int k = 0; k < portal.cornerCount; ++k)
            corners[k] = packed[k].Unpack();
        int windowCount = 0;
        const CVector* window =
            ClipLabelledPolygonToPlanes(corners, portal.cornerCount, eye, volume, volumeCount, level.window,
                                        level.clipScratch, level.windowLabels, level.clipScratchLabels, windowCount);
        bool clipped = window != nullptr;
        // A window that is the whole portal has the portal's area.
        const bool zeroArea =
            clipped && (window == corners ? portal.zeroArea : IsZeroAreaWindow(window, windowCount));
        if ((zeroArea || !clipped) && eyeSide == 0.0f && !portal.mirror &&
            LooksThroughFromWithin(portal, corners, sector, volume, volumeCount)) {
            // The eye stands in the opening and looks through it: every ray of the volume
            // beyond its plane passes it at the eye. The whole outline stands for the
            // window, as without one.
            clipped = false;
            windowCount = portal.cornerCount;
            window = corners;
        } else if (zeroArea) {
            continue;
        } else if (!clipped) {
            // A degenerate crossing fails the clip, but a corner inside still shows the
            // portal: it is looked through with the volume narrowed as without a
            // window, and its whole outline stands for the window.
            if (!HasCornerInside(corners, portal.cornerCount, eye, volume, volumeCount))
                continue;
            windowCount = portal.cornerCount;
            window = corners;
        }
        if (portal.mirror) {
            // A mirror whose clip failed has no window to be drawn in, and one whose window
            // covers no pixel shows nothing: neither gets a pass, nor do the reflections
            // it would hold.
            if (m_depth >= kMaxMirrorDepth || !clipped)
                continue;
            CPixelRect bounds;
            bool hasBounds = false;
            const float area =
                m_pixels.CoveredArea(window, windowCount, m_depth, m_planePoints, m_planeNormals, bounds, hasBounds);
            if (!(area > 0.0f)) {
                ++m_stats.mirrorWindowsWithoutPixels;
                continue;
            }
            const int planeCount = BuildWindowVolume(portal, corners, eyeSide, eye, volume, volumeCount, window,
                                                     windowCount, false, planes);
            AddMirror(link->portal, sector, window, windowCount, planes, planeCount, area, bounds, hasBounds);
            continue;
        }
        const int next = link->other;
        if (next == from || next < 0 || next >= m_sectorCount)
            continue;
        m_stats.AddWindow(link->portal, false, m_depth, window, windowCount, m_planePoints, m_planeNormals);
        // With the eye in the portal's plane, without a clipped window, or with the
        // window off the screen, the view has no cone over a screen window: it is
        // walked on its own with the volume through the portal.
        CDeliveredView view{sector, window, windowCount, level.screen, 0.0f, planes, 0, false};
        view.solitary = !clipped || eyeSide == 0.0f || !level.hasScreen ||
                        !ToScreen(window, windowCount, eye, level.eyeSize, level.screenAxis, level.screen, view.scale);
        if (view.solitary) {
            view.planeCount = BuildWindowVolume(portal, corners, eyeSide, eye, volume, volumeCount, window,
                                                clipped ? windowCount : 0, next == portal.backSector, planes);
        } else {
            view.planeCount = windowCount;
            WindowEdgePlanes(portal, corners, eyeSide, eye, volume, volumeCount,
                             window == corners ? nullptr : level.windowLabels, windowCount, planes);
        }
        Deliver(next, view);
    }
}

bool CPortalTraversal::LooksThroughFromWithin(const CPortalLayout::Portal& portal, const CVector* corners,
                                              int sector, const CVector* volume, int volumeCount)
{
    CTraversalLevel& level = m_level;
    const CVector& eye = level.eye;
    const CVector normal = portal.normal.Unpack();
    // Beyond the plane, seen from sector: behind it from the front sector.
    const CVector beyond = sector == portal.frontSector ? normal.Scale(-1.0f) : normal;
    return IsWithinOutline(corners, portal.cornerCount, normal, eye) &&
           ReachesBeyond(eye, beyond, volume, volumeCount, level.window, level.clipScratch, level.windowLabels,
                         level.clipScratchLabels);
}

void CPortalTraversal::Deliver(int sector, const CDeliveredView& view)
{
    CTraversalLevel& level = m_level;
    TouchSector(sector);
    if (level.State(sector).node == nullptr) {
        // First reached: linked right after the sector it is seen from.
        CIndexNode* parent = level.State(view.from).node;
        CIndexNode* node = g_indexNodePool.NewNode(sector, false);
        node->prev = parent;
        node->next = parent->next;
        parent->next->prev = node;
        parent->next = node;
        level.State(sector).node = node;
        ++m_stats.sectorsVisited;
    }
    if (level.State(sector).processed && WasWalkedWith(sector, view.window, view.windowCount))
        return;

    bool merged = false;
    if (!view.solitary) {
        CVector* mine = level.mergeA;
        CVector* minePlanes = level.mergeAPlanes;
        CVector* both = level.mergeB;
        CVector* bothPlanes = level.mergeBPlanes;
        const CWindowEdges seen{view.screen, view.volume, view.windowCount};
        for (int e = level.State(sector).pending; e != -1 && !merged; e = level.entries[static_cast<size_t>(e)].next) {
            CTraversalEntry& entry = level.entries[static_cast<size_t>(e)];
            if (entry.solitary)
                continue;
            const float scale = std::max(entry.scale, view.scale);
            // Most views share an edge with the view they join, and are joined where they lie.
            if (!level.JoinEntryWindow(e, seen)) {
                for (int i = 0; i < entry.pointCount; ++i) {
                    mine[i] = level.points[static_cast<size_t>(entry.firstPoint + i)].Unpack();
                    minePlanes[i] = level.planes[static_cast<size_t>(entry.firstPlane + i)].Unpack();
                }
                int bothCount = 0;
                if (!MergeWindows(CWindowEdges{mine, minePlanes, entry.pointCount}, seen, level.screenAxes, scale,
                                  both, bothPlanes, bothCount))
                    continue;
                level.ReplaceEntryWindow(e, both, bothCount);
                level.ReplaceEntryPlanes(e, bothPlanes, bothCount);
            }
            entry.scale = scale;
            if (entry.from != view.from)
                entry.from = -1;
            merged = true;
        }
    }
    if (!merged)
        level.AddPending(sector, level.AddEntry(view));
    const CTraversalLevel::SectorState& state = level.State(sector);
    if (state.processed || state.senders <= 0)
        level.Ready(sector);
    else
        level.Wait(sector);
}

bool CPortalTraversal::WasWalkedWith(int sector, const CVector* window, int windowCount)
{
    CTraversalLevel& level = m_level;
    const CVector& eye = level.eye;
    // Walked with the pass's whole volume: every view is held.
    if (level.State(sector).merged)
        return true;
    for (int e = level.State(sector).walked; e != -1; e = level.entries[static_cast<size_t>(e)].next) {
        const CTraversalEntry& entry = level.entries[static_cast<size_t>(e)];
        if (entry.solitary || entry.planeCount == 0)
            continue;
        bool inside = true;
        const float eyeSize = eye.LengthSquared();
        for (int i = 0; i < windowCount && inside; ++i) {
            const CVector g = window[i].Subtract(eye);
            const float size = eyeSize > window[i].LengthSquared() ? eyeSize : window[i].LengthSquared();
            for (int p = 0; p < entry.planeCount && inside; ++p) {
                const CVector m = level.planes[static_cast<size_t>(entry.firstPlane + p)].Unpack();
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

void CPortalTraversal::CountSenders(int sector)
{
    CTraversalLevel& level = m_level;
    const CVector& eye = level.eye;
    const CPortalLayout& layout = m_layout;
    int senders = 0;
    const CPortalLayout::Link* linksEnd = layout.LinksEnd(sector);
    for (const CPortalLayout::Link* link = layout.LinksBegin(sector); link != linksEnd; ++link) {
        const CPortalLayout::Portal& portal = layout.GetPortal(link->portal);
        if (portal.mirror || portal.cornerCount < 1)
            continue;
        const float eyeSide = level.EyeSide(link->portal, layout, eye);
        // The neighbour sends through a portal it sees facing it, as its walk decides.
        if (Faces(portal, eyeSide, link->other))
            ++senders;
        // Else, when it is NeighbourLookedInto's neighbour (this link's portal already
        // tested), PrefetchAhead reads its links.
        else if (Faces(portal, eyeSide, sector) && link->other >= 0 && link->other < m_sectorCount)
            __builtin_prefetch(layout.LinksBegin(link->other));
    }
    level.State(sector).senders = senders;
}

int CPortalTraversal::NeighbourLookedInto(int sector, const CPortalLayout::Link& link)
{
    const CPortalLayout::Portal& portal = m_layout.GetPortal(link.portal);
    const int other = link.other;
    if (portal.mirror || portal.cornerCount < 1 || other < 0 || other >= m_sectorCount ||
        !Faces(portal, m_level.EyeSide(link.portal, m_layout, m_level.eye), sector))
        return -1;
    return other;
}

void CPortalTraversal::PrefetchAhead(int sector)
{
    CTraversalLevel& level = m_level;
    const CPortalLayout& layout = m_layout;
    const CPortalLayout::Link* linksEnd = layout.LinksEnd(sector);
    for (const CPortalLayout::Link* link = layout.LinksBegin(sector); link != linksEnd; ++link) {
        const int other = NeighbourLookedInto(sector, *link);
        if (other == -1)
            continue;
        __builtin_prefetch(&level.State(other));
        const CPortalLayout::Link* otherEnd = layout.LinksEnd(other);
        for (const CPortalLayout::Link* l = layout.LinksBegin(other); l != otherEnd; ++l) {
            __builtin_prefetch(&layout.GetPortal(l->portal));
            level.PrefetchSide(l->portal);
        }
    }
}

void CPortalTraversal::ReleaseNeighbours(int sector)
{
    CTraversalLevel& level = m_level;
    const CPortalLayout& layout = m_layout;
    const CPortalLayout::Link* linksEnd = layout.LinksEnd(sector);
    for (const CPortalLayout::Link* link = layout.LinksBegin(sector); link != linksEnd; ++link) {
        const int other = NeighbourLookedInto(sector, *link);
        if (other == -1 || other == sector)
            continue;
        TouchSector(other);
        CTraversalLevel::SectorState& state = level.State(other);
        if (--state.senders <= 0 && state.pending != -1 && !state.processed)
            level.Ready(other);
    }
}
