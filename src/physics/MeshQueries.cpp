#include "physics/MeshQueries.h"

#include <cmath>
#include <limits>

#include "geometry/Polygon.h"
#include "geometry/PolygonTree.h"
#include "geometry/SegmentProbe.h"
#include "geometry/Vertex.h"
#include "math/IndexList.h"
#include "math/Vector.h"
#include "physics/QueryProbes.h"

namespace {

// Fewer polygons than this are all tested by a ray: a ray's test of a polygon rejects most
// of them after a dot product or two, about what a box test costs, so with so few (a room,
// a sector) the tree only adds its own tests. Sweeps, whose polygon tests cost far more,
// always use the tree.
constexpr int kMinRayTreePolygons = 16;

// The hit is reported as a modifiable polygon: callers (decals, lightmaps) change the
// polygon they hit, which their own arrays let them do.
CPolygon* AsHit(const CPolygon& polygon) { return const_cast<CPolygon*>(&polygon); }

// The polygons or vertices a query tests, in the order it tests them: the given indices,
// or with none all of 0..count-1.
class CIndexRange {
public:
    CIndexRange(const int* indices, int count) : m_indices(indices), m_count(count) {}
    int Count() const { return m_count; }
    int operator[](int i) const { return m_indices != nullptr ? m_indices[i] : i; }

private:
    const int* m_indices;
    int m_count;
};

bool SweepSphereAgainstPolygons(const CPolygon* polygons, CIndexRange tested, const CVertex* vertices,
                                const CVector& centre, const CVector& displacement, float radius, float& fraction,
                                CVector& contactNormal, CPolygon*& hitPolygon)
{
    bool hit = false;
    CVector n;
    for (int i = 0; i < tested.Count(); ++i) {
        const CPolygon& polygon = polygons[tested[i]];
        if (polygon.enabled == 0)
            continue;
        if (polygon.SweepSphere(centre, displacement, radius, fraction, vertices, n)) {
            contactNormal = n;
            hitPolygon = AsHit(polygon);
            hit = true;
        }
    }
    return hit;
}

bool SweepSphereAgainstPoint(const CVector& point, const CVector& centre, const CVector& displacement, float radius,
                             float& fraction, CVector& contactNormal)
{
    CVector n;
    if (!point.SweepSphereAgainstPoint(centre, displacement, radius, fraction, n))
        return false;
    contactNormal = n;
    return true;
}

bool SweepSphereAgainstPoints(const CVertex* vertices, CIndexRange tested, const CVector& centre,
                              const CVector& displacement, float radius, float& fraction, CVector& contactNormal)
{
    bool hit = false;
    for (int i = 0; i < tested.Count(); ++i)
        hit |= SweepSphereAgainstPoint(vertices[tested[i]].position, centre, displacement, radius, fraction,
                                       contactNormal);
    return hit;
}

bool SweepSphereAgainstListedPoints(const CVertex* vertices, int vertexCount, const CIndexList& vertexList,
                                    const CVector& centre, const CVector& displacement, float radius,
                                    float& fraction, CVector& contactNormal)
{
    bool hit = false;
    for (const CIndexNode* node = vertexList.head.next; node != &vertexList.tail; node = node->next) {
        const int index = node->value;
        if (index < 0 || (vertexCount > 0 && index >= vertexCount))
            continue;
        hit |= SweepSphereAgainstPoint(vertices[index].position, centre, displacement, radius, fraction,
                                       contactNormal);
    }
    return hit;
}

// The scan's answer (the smallest hit fraction below the caller's, the earliest polygon
// among equal ones) from the polygons near the ray, nearest first. A polygon's hit
// fraction does not depend on the fraction it is tested against, so each one is tested
// against the best so far (ties included) and the order can follow the tree; boxes
// entered only beyond the best hit are skipped.
bool IntersectRayWithPolygonsInOrder(const CPolygon* polygons, const CVertex* vertices, const CPolygonTree& tree,
                                     const CSegmentProbe& probe, const CVector& origin, const CVector& direction,
                                     float& fraction, CVector& hitPoint, CPolygon*& hitPolygon)
{
    float best = fraction;
    int bestIndex = -1;
    CVector bestPoint;
    tree.VisitPolygons(
        probe,
        [&](int index) {
            const CPolygon& polygon = polygons[index];
            if (polygon.enabled == 0)
                return;
            // Accepts a hit at exactly the best fraction too: the earlier polygon keeps it.
            float t = bestIndex < 0 ? best : std::nextafter(best, std::numeric_limits<float>::infinity());
            CVector point;
            if (!polygon.IntersectRay(origin, direction, t, vertices, point))
                return;
            if (bestIndex < 0 || t < best || index < bestIndex) {
                best = t;
                bestIndex = index;
                bestPoint = point;
            }
        },
        [&]() { return best; });
    if (bestIndex < 0)
        return false;
    fraction = best;
    hitPoint = bestPoint;
    hitPolygon = AsHit(polygons[bestIndex]);
    return true;
}

}  // namespace

bool SweepSphereAgainstMesh(const CPolygon* polygons, int polygonCount, const CVertex* vertices, int vertexCount,
                            const CVector& centre, const CVector& displacement, float radius, float& fraction,
                            CVector& contactNormal, CPolygon*& hitPolygon, const CIndexList* vertexList,
                            const CPolygonTree* tree)
{
    CSegmentProbe probe;
    if (tree != nullptr && tree->Covers(polygons, polygonCount, vertices, vertexCount, vertexList) &&
        MakeSweepProbe(centre, displacement, radius, fraction, probe)) {
        const int* found = nullptr;
        int count = tree->FindPolygons(probe, found);
        if (SweepSphereAgainstPolygons(polygons, CIndexRange(found, count), vertices, centre, displacement, radius,
                                       fraction, contactNormal, hitPolygon))
            return true;
        count = tree->FindPoints(probe, found);
        if (!SweepSphereAgainstPoints(vertices, CIndexRange(found, count), centre, displacement, radius, fraction,
                                      contactNormal))
            return false;
        hitPolygon = nullptr;
        return true;
    }

    if (SweepSphereAgainstPolygons(polygons, CIndexRange(nullptr, polygonCount), vertices, centre, displacement,
                                   radius, fraction, contactNormal, hitPolygon))
        return true;
    const bool pointHit =
        vertexList == nullptr
            ? SweepSphereAgainstPoints(vertices, CIndexRange(nullptr, vertexCount), centre, displacement, radius,
                                       fraction, contactNormal)
            : SweepSphereAgainstListedPoints(vertices, vertexCount, *vertexList, centre, displacement, radius,
                                             fraction, contactNormal);
    if (!pointHit)
        return false;
    hitPolygon = nullptr;
    return true;
}

bool IntersectRayWithMesh(const CPolygon* polygons, int polygonCount, const CVertex* vertices,
                          const CVector& origin, const CVector& direction, float& fraction, CVector& hitPoint,
                          CPolygon*& hitPolygon, const CPolygonTree* tree)
{
    CSegmentProbe probe;
    if (polygonCount >= kMinRayTreePolygons && tree != nullptr &&
        tree->CoversPolygons(polygons, polygonCount, vertices) && MakeRayProbe(origin, direction, fraction, probe))
        return IntersectRayWithPolygonsInOrder(polygons, vertices, *tree, probe, origin, direction, fraction,
                                               hitPoint, hitPolygon);
    bool hit = false;
    for (int i = 0; i < polygonCount; ++i) {
        const CPolygon& polygon = polygons[i];
        if (polygon.enabled != 0 && polygon.IntersectRay(origin, direction, fraction, vertices, hitPoint)) {
            hitPolygon = AsHit(polygon);
            hit = true;
        }
    }
    return hit;
}
