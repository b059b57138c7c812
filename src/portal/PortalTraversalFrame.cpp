#include <algorithm>

#include "decal/DecalSet.h"
#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "math/IndexList.h"
#include "portal/Frustum.h"
#include "portal/PortalTolerances.h"
#include "portal/PortalTraversal.h"
#include "portal/Sector.h"

// A frame's passes are walked in the order the mirror pass draws them: a pass, then the
// reflection in each mirror it saw that gets a pass, each walked (with its own
// reflections) before the next. The mirror budget is spent in that same order, so the
// passes granted are those the drawing would grant while it walked each pass in turn.

namespace {

// The reflection's camera may stand this far from the eye a reflection is walked with.
constexpr float kCameraSlack = 2.0f * kReflectedCameraOffset;

// The mirror image of direction in the plane with unit normal n.
CVector ReflectDirection(const CVector& direction, const CVector& n)
{
    return direction.Add(n.Scale(-2.0f * direction.Dot(n)));
}

} // namespace

void CPortalTraversal::Build(const CSector* sectors, int sectorCount, const CPortal* portals, int portalCount,
                             const CVertex* vertices)
{
    m_layout.Build(sectors, sectorCount, portals, portalCount, vertices);
}

void CPortalTraversal::Clear() { m_layout.Clear(); }

void CPortalTraversal::Traverse(const CSector* sectors, int sectorCount, const CPortal* portals, int portalCount,
                                const CVertex* vertices, const CFrustum& root, int start, unsigned int depth,
                                const CVector* planePoints, const CVector* planeNormals, const MirrorLimits& limits,
                                bool backToFront)
{
    m_passes.clear();
    m_drawOrder.clear();
    m_sectorRuns.clear();
    m_runs.clear();
    m_mirrors.clear();
    m_mirrorPoints.clear();
    m_mirrorPlanes.clear();
    if (depth > kMaxMirrorDepth)
        return;
    if (m_layout.PortalCount() != portalCount || m_layout.SectorCount() != sectorCount)
        Build(sectors, sectorCount, portals, portalCount, vertices);
    m_sectorCount = sectorCount;
    m_sectors = sectors;
    m_vertices = vertices;
    m_culling = limits.culling;
    if (depth == 0) {
        m_stats.Reset();
        m_stats.startSector = start;
    }
    if (limits.pixelTest)
        m_pixels.Set(limits.camera, limits.width, limits.height, limits.focalLength);
    else
        m_pixels.Clear();
    m_passesLeft = limits.passBudget;
    m_passesPromised = 0;
    m_depth = depth;
    for (unsigned int level = 0; level < depth; ++level) {
        m_planePoints[level] = planePoints[level];
        m_planeNormals[level] = planeNormals[level];
    }
    m_reflected.clear();
    for (const CVectorNode* m = root.planes.head.next; m != &root.planes.tail; m = m->next)
        m_reflected.push_back(m->value);
    TraversePass(start, root.eye, root.direction, m_reflected.data(), static_cast<int>(m_reflected.size()),
                 backToFront);
}

int CPortalTraversal::TraversePass(int start, const CVector& eye, const CVector& direction, const CVector* planes,
                                   int planeCount, bool backToFront)
{
    const int pass = static_cast<int>(m_passes.size());
    m_passes.push_back(CTraversalPass{m_depth, static_cast<int>(m_drawOrder.size()), 0,
                                      static_cast<int>(m_mirrors.size()), 0});
    if (start < 0 || start >= m_sectorCount)
        return pass;
    m_level.Begin(m_sectorCount, m_layout.PortalCount());
    m_level.rootPlanes.assign(planes, planes + planeCount);
    m_level.eye = eye;
    m_level.direction = direction;
    CIndexList visits;
    visits.head.value = -1;
    Walk(start, &visits.head);
    // The visit list in drawing order, read once: the drawing then runs down an array.
    if (backToFront) {
        for (const CIndexNode* n = visits.tail.prev; n != &visits.head; n = n->prev)
            m_drawOrder.push_back(n->value);
    } else {
        for (const CIndexNode* n = visits.head.next; n != &visits.tail; n = n->next)
            m_drawOrder.push_back(n->value);
    }
    visits.Clear();
    CTraversalPass& walked = m_passes[static_cast<std::size_t>(pass)];
    walked.sectorCount = static_cast<int>(m_drawOrder.size()) - walked.firstSector;
    walked.mirrorCount = static_cast<int>(m_mirrors.size()) - walked.firstMirror;
    ListRuns(walked, pass != 0);
    TraverseMirrors(pass, eye, direction, backToFront);
    return pass;
}

void CPortalTraversal::TraverseMirrors(int pass, const CVector& eye, const CVector& direction, bool backToFront)
{
    const int first = m_passes[static_cast<std::size_t>(pass)].firstMirror;
    const int count = m_passes[static_cast<std::size_t>(pass)].mirrorCount;
    if (count == 0)
        return;
    // Passes promised to mirrors of enclosing passes still to be walked are not spent here.
    const int available = std::max(0, m_passesLeft - m_passesPromised);
    // The largest windows get passes first; each granted mirror is promised its own pass
    // before any reflection within an earlier one is walked.
    CSeenMirror* mirrors = m_mirrors.data() + first;
    if (available < count) {
        std::vector<int>& ranks = m_mirrorRanks;
        ranks.clear();
        for (int i = 0; i < count; ++i)
            ranks.push_back(i);
        const auto larger = [mirrors](int a, int b) {
            const float areaA = mirrors[a].area;
            const float areaB = mirrors[b].area;
            return areaA > areaB || (areaA == areaB && a < b);
        };
        std::sort(ranks.begin(), ranks.end(), larger);
        for (int r = available; r < count; ++r)
            mirrors[ranks[static_cast<std::size_t>(r)]].pass = -1;
    }
    m_passesPromised += std::min(available, count);
    const unsigned int depth = m_depth + 1;
    for (int i = 0; i < count; ++i) {
        // The reflections walked below add mirrors to the frame: the list may move.
        const CSeenMirror seen = m_mirrors[static_cast<std::size_t>(first + i)];
        if (seen.pass == -1) {
            ++m_stats.mirrorPassesLeftOut;
            continue;
        }
        --m_passesPromised;
        --m_passesLeft;
        ++m_stats.mirrorPasses;
        m_stats.AddWindow(seen.portal, true, depth - 1, MirrorPoints(seen), seen.pointCount, m_planePoints,
                          m_planeNormals);
        if (depth > m_stats.mirrorLevels)
            m_stats.mirrorLevels = depth;
        const CPortalLayout::Portal& mirror = m_layout.GetPortal(seen.portal);
        const CVector planePoint = mirror.corner0.Unpack();
        const CVector n = mirror.normal.Unpack();
        m_planePoints[depth - 1] = planePoint;
        m_planeNormals[depth - 1] = n;
        // The volume through the window, mirrored in the mirror's plane.
        m_reflected.clear();
        const CVector* planes = MirrorPlanes(seen);
        for (int k = 0; k < seen.planeCount; ++k) {
            // As a frustum's planes: a plane that cannot be normalised stays as it is.
            CVector m = ReflectDirection(planes[k], n);
            m.Normalize();
            m_reflected.push_back(m);
        }
        const CVector reflectedEye = eye.Add(n.Scale(-2.0f * eye.Subtract(planePoint).Dot(n)));
        m_depth = depth;
        const int reflection = TraversePass(seen.sector, reflectedEye, ReflectDirection(direction, n),
                                            m_reflected.data(), seen.planeCount, backToFront);
        m_depth = depth - 1;
        m_mirrors[static_cast<std::size_t>(first + i)].pass = reflection;
    }
}

void CPortalTraversal::ListRuns(const CTraversalPass& pass, bool reflection)
{
    // A reflection's volume is the volume through its mirror's window: what lies outside
    // it cannot pass the window's stencil.
    const bool cull = m_culling && reflection;
    const CVector& eye = m_level.eye;
    const CVector* planes = m_level.rootPlanes.data();
    const int planeCount = static_cast<int>(m_level.rootPlanes.size());
    for (int k = 0; k < pass.sectorCount; ++k) {
        const CSector& sector = m_sectors[m_drawOrder[static_cast<std::size_t>(pass.firstSector + k)]];
        SectorRuns runs{static_cast<int>(m_runs.size()), 0};
        if (!cull) {
            m_runs.push_back(CPolygonRun{0, sector.polygonCount});
            runs.count = 1;
            m_sectorRuns.push_back(runs);
            continue;
        }
        int start = -1;
        for (int i = 0; i <= sector.polygonCount; ++i) {
            const bool reaches = i < sector.polygonCount &&
                                 MayReach(sector.polygons[i], sector.decalSets, m_vertices, eye, planes, planeCount);
            if (reaches && start < 0)
                start = i;
            if (!reaches && start >= 0) {
                m_runs.push_back(CPolygonRun{start, i - start});
                ++runs.count;
                start = -1;
            }
            if (i < sector.polygonCount) {
                ++m_stats.reflectedPolygons;
                m_stats.reflectedPolygonsSent += reaches ? 1 : 0;
            }
        }
        m_sectorRuns.push_back(runs);
    }
}

bool CPortalTraversal::MayReach(const CPolygon& polygon, const CDecalSet* decalSets, const CVertex* vertices,
                                const CVector& eye, const CVector* planes, int planeCount)
{
    if (polygon.cornerCount < 1 || polygon.vertexIndices == nullptr)
        return false;
    // Decals may reach past their polygon's corners.
    if (decalSets != nullptr && polygon.decalSetIndex >= 0 && !decalSets[polygon.decalSetIndex].IsEmpty())
        return true;
    for (int p = 0; p < planeCount; ++p) {
        const CVector& m = planes[p];
        bool outside = true;
        for (int k = 0; k < polygon.cornerCount && outside; ++k) {
            const CVector g = vertices[polygon.vertexIndices[k]].position.Subtract(eye);
            const float d = g.Dot(m) + kCameraSlack;
            outside = d < 0.0f && d * d > kCullOutsideFraction * kCullOutsideFraction * g.LengthSquared();
        }
        if (outside)
            return false;
    }
    return true;
}

void CPortalTraversal::AddMirror(int portal, int sector, const CVector* window, int pointCount, const CVector* planes,
                                 int planeCount, float area, const CPixelRect& bounds, bool hasBounds)
{
    // Granted until the budget says otherwise.
    m_mirrors.push_back(CSeenMirror{portal, sector, static_cast<int>(m_mirrorPoints.size()), pointCount,
                                    static_cast<int>(m_mirrorPlanes.size()), planeCount, area, bounds, hasBounds, 0});
    m_mirrorPoints.insert(m_mirrorPoints.end(), window, window + pointCount);
    for (int i = 0; i < planeCount; ++i) {
        // As a frustum's planes: a plane that cannot be normalised stays as it is.
        CVector m = planes[i];
        m.Normalize();
        m_mirrorPlanes.push_back(m);
    }
}
