#include <cmath>

#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "math/Vector.h"
#include "physics/QueryTolerances.h"

namespace {

// A polygon needs three corners to enclose an area; with fewer its per-edge data is
// incomplete, so the queries report no contact.
constexpr int kMinQueryCorners = 3;

}  // namespace

bool CPolygon::ContainsPoint(const CVector& point, const CVertex* vertices) const
{
    if (cornerCount < kMinQueryCorners)
        return false;
    for (int i = 0; i < cornerCount; ++i) {
        const float d = vertices[vertexIndices[i]].position.Subtract(point).Dot(edgeNormals[i]);
        // A NaN d compares false and so does not reject.
        if (d > 0.0f)
            return false;
    }
    return true;
}

bool CPolygon::IntersectRay(const CVector& origin, const CVector& direction, float& fraction,
                            const CVertex* vertices, CVector& hitPoint) const
{
    if (cornerCount < kMinQueryCorners)
        return false;
    const float dn = normal.Dot(direction);
    if (!(dn < 0.0f) || std::fabs(dn) < kMinRayNormalDot)
        return false;
    const float distance = origin.Subtract(vertices[vertexIndices[0]].position).Dot(normal);
    const float t = -distance / dn;
    // Written so that a NaN t is rejected too.
    if (!(t >= 0.0f) || !(t < fraction))
        return false;
    const CVector hit = origin.Add(direction.Scale(t));
    if (!ContainsPoint(hit, vertices))
        return false;
    fraction = t;
    hitPoint = hit;
    return true;
}

bool CPolygon::SweepSphere(const CVector& centre, const CVector& displacement, float radius, float& fraction,
                           const CVertex* vertices, CVector& contactNormal) const
{
    if (cornerCount < kMinQueryCorners)
        return false;
    const float dn = normal.Dot(displacement);
    if (dn > 0.0f || std::fabs(dn) < kMinSweepNormalDot)
        return false;

    // Face: the fraction at which the sphere's surface reaches the plane.
    const float distance = centre.Subtract(vertices[vertexIndices[0]].position).Dot(normal);
    const float tp = (radius - distance) / dn;
    const float low = -kSphereContactSlack * radius;
    if (tp > low && tp <= kSphereContactMaxFraction && tp < fraction) {
        const CVector touch = centre.Add(displacement.Scale(tp)).Subtract(normal.Scale(radius));
        if (ContainsPoint(touch, vertices)) {
            fraction = tp;
            contactNormal = normal;
            return true;
        }
    }

    // Edges: each edge's line is a point in the plane perpendicular to it. Every edge
    // must beat the fraction left by the earlier ones, so the last accepted is the earliest.
    bool hit = false;
    for (int i = 0; i < cornerCount; ++i) {
        const CVector& corner = vertices[vertexIndices[i]].position;
        const CVector& along = edgeDirections[i];
        const CVector startInPlane = centre.Add(along.Scale(corner.Subtract(centre).Dot(along)));
        const CVector motionInPlane = displacement.Subtract(along.Scale(along.Dot(displacement)));
        float t = fraction;
        CVector n;
        if (!corner.SweepSphereAgainstPoint(startInPlane, motionInPlane, radius, t, n))
            continue;
        const float s = centre.Add(displacement.Scale(t)).Subtract(corner).Dot(along);
        if (s >= 0.0f && s <= edgeLengths[i]) {
            fraction = t;
            contactNormal = n;
            hit = true;
        }
    }
    return hit;
}

bool CVector::SweepSphereAgainstPoint(const CVector& centre, const CVector& displacement, float radius,
                                      float& fraction, CVector& contactNormal) const
{
    if (Subtract(centre).Dot(displacement) < 0.0f)
        return false;
    // |offset + displacement t|^2 = radius^2, with offset from this point to the centre.
    const CVector offset = centre.Subtract(*this);
    const float a = displacement.Dot(displacement);
    const float b = 2.0f * offset.Dot(displacement);
    const float c = offset.Dot(offset) - radius * radius;
    if (std::fabs(a) < kMinPointSweepLengthSquared)
        return false;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f)
        return false;

    const float root = std::sqrt(disc);
    const float tFar = (root - b) / (2.0f * a);
    const float tNear = (-b - root) / (2.0f * a);
    const float low = -kSphereContactSlack * radius;
    // The entry root wins when in range; the exit root only when the point already lies
    // deeper inside the sphere than the slack while the exit falls within the motion.
    float best = kNoRootFraction;
    if (tFar > low && tFar <= kSphereContactMaxFraction)
        best = tFar;
    if (tNear > low && tNear <= kSphereContactMaxFraction && tNear < best)
        best = tNear;
    if (best == kNoRootFraction || best >= fraction)
        return false;

    fraction = best;
    CVector n = centre.Add(displacement.Scale(best)).Subtract(*this);
    n.Normalize();
    contactNormal = n;
    return true;
}
