#include "portal/BallPlacement.h"

#include <algorithm>
#include <cmath>

#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"

namespace {

// Passes over the map's polygons: pushing off one face can move the ball over another,
// which the next pass corrects.
constexpr int kClearPasses = 3;
// The ball is put this much short of a contact, so that its next sweep starts clear.
constexpr float kContactGap = 0.01f;

} // namespace

namespace {

// The nearest point of the polygon to p, which lies d in front of its plane.
CVector NearestPoint(const CPolygon& polygon, const CVertex* vertices, const CVector& p, float d)
{
    const CVector onPlane = p.Subtract(polygon.normal.Scale(d));
    if (polygon.ContainsPoint(onPlane, vertices))
        return onPlane;
    CVector nearest = vertices[polygon.vertexIndices[0]].position;
    float best = p.Subtract(nearest).LengthSquared();
    for (int i = 0; i < polygon.cornerCount; ++i) {
        const CVector& start = vertices[polygon.vertexIndices[i]].position;
        const float along =
            std::max(0.0f, std::min(polygon.edgeLengths[i], p.Subtract(start).Dot(polygon.edgeDirections[i])));
        const CVector q = start.Add(polygon.edgeDirections[i].Scale(along));
        const float distance = p.Subtract(q).LengthSquared();
        if (distance < best) {
            best = distance;
            nearest = q;
        }
    }
    return nearest;
}

} // namespace

CVector ClearOfSurfaces(const CPortalMap& map, const CVector& point, float radius)
{
    CVector p = point;
    for (int pass = 0; pass < kClearPasses; ++pass) {
        for (int s = 0; s < map.sectorCount; ++s) {
            const CSector& sector = *map.GetSector(s);
            for (int i = 0; i < sector.polygonCount; ++i) {
                const CPolygon& polygon = *sector.GetPolygon(i);
                if (!polygon.enabled || polygon.cornerCount < 3)
                    continue;
                const float d = p.Subtract(map.vertices[polygon.vertexIndices[0]].position).Dot(polygon.normal);
                // Only the front matters: the sweeps pass through polygons from behind.
                if (d < 0.0f || d >= radius || polygon.edgeLengths == nullptr ||
                    p.Subtract(NearestPoint(polygon, map.vertices, p, d)).LengthSquared() >= radius * radius)
                    continue;
                p = p.Add(polygon.normal.Scale(radius - d));
            }
        }
    }
    return p;
}

CVector ThrownBallCentre(const CPortalMap& map, const CVector& eye, const CVector& direction, float distance,
                         float radius)
{
    const CVector start = ClearOfSurfaces(map, eye, radius);
    const float length = std::sqrt(direction.LengthSquared());
    if (!(length > 0.0f) || !(distance > 0.0f))
        return start;
    // Distances along the ray in units of direction.
    const float radiusAlong = radius / length;
    const float gapAlong = kContactGap / length;
    float reach = distance;
    float hitAt = distance + radiusAlong + gapAlong;
    CVector hitPoint;
    CPolygon* hitPolygon = nullptr;
    CSector* hitSector = nullptr;
    CPortal* hitPortal = nullptr;
    if (map.RayHit(start, direction, hitAt, hitPoint, hitPolygon, hitSector, hitPortal))
        reach = std::min(distance, hitAt - radiusAlong - gapAlong);
    if (reach > 0.0f) {
        float contact = 1.0f;
        CVector normal;
        if (map.SphereHit(start, direction.Scale(reach), radius, contact, hitPolygon, normal, hitSector, hitPortal))
            reach = reach * contact - gapAlong;
    }
    return reach > 0.0f ? start.Add(direction.Scale(reach)) : start;
}
