#include "physics/MeshQueries.h"

#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "math/Vector.h"
#include "portal/IndexList.h"

namespace {

// The hit is reported as a modifiable polygon: callers (decals, lightmaps) change the
// polygon they hit, which their own arrays let them do.
CPolygon* AsHit(const CPolygon& polygon) { return const_cast<CPolygon*>(&polygon); }

bool SweepSphereAgainstPoints(const CVertex* vertices, int vertexCount, const CVector& centre,
                              const CVector& displacement, float radius, float& fraction, CVector& contactNormal,
                              const CIndexList* vertexList)
{
    bool hit = false;
    CVector n;
    if (vertexList == nullptr) {
        for (int i = 0; i < vertexCount; ++i) {
            if (vertices[i].position.SweepSphereAgainstPoint(centre, displacement, radius, fraction, n)) {
                contactNormal = n;
                hit = true;
            }
        }
        return hit;
    }
    for (const CIndexNode* node = vertexList->head.next; node != &vertexList->tail; node = node->next) {
        const int index = node->value;
        if (index < 0 || (vertexCount > 0 && index >= vertexCount))
            continue;
        if (vertices[index].position.SweepSphereAgainstPoint(centre, displacement, radius, fraction, n)) {
            contactNormal = n;
            hit = true;
        }
    }
    return hit;
}

}  // namespace

bool SweepSphereAgainstMesh(const CPolygon* polygons, int polygonCount, const CVertex* vertices, int vertexCount,
                            const CVector& centre, const CVector& displacement, float radius, float& fraction,
                            CVector& contactNormal, CPolygon*& hitPolygon, const CIndexList* vertexList)
{
    bool hit = false;
    CVector n;
    for (int i = 0; i < polygonCount; ++i) {
        const CPolygon& polygon = polygons[i];
        if (polygon.enabled == 0)
            continue;
        if (polygon.SweepSphere(centre, displacement, radius, fraction, vertices, n)) {
            contactNormal = n;
            hitPolygon = AsHit(polygon);
            hit = true;
        }
    }
    if (hit)
        return true;
    if (SweepSphereAgainstPoints(vertices, vertexCount, centre, displacement, radius, fraction, contactNormal,
                                 vertexList)) {
        hitPolygon = nullptr;
        return true;
    }
    return false;
}

bool IntersectRayWithMesh(const CPolygon* polygons, int polygonCount, const CVertex* vertices,
                          const CVector& origin, const CVector& direction, float& fraction, CVector& hitPoint,
                          CPolygon*& hitPolygon)
{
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
