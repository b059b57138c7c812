#include "physics/QueryProbes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/SegmentProbe.h"
#include "math/Vector.h"
#include "physics/QueryTolerances.h"

namespace {

// Positions the queries compute (touch points, reduced edge problems, ray hits) carry a
// rounding error of a few units in the last place of the magnitudes involved.
constexpr float kPositionMargin = 1e-3f;
// The sphere-against-point roots: near a double root the computed contact can lie
// farther from the point than the radius, by up to about 2e-3 of motion plus radius.
constexpr float kRootMargin = 2e-2f;
// Keeps the reach positive near the origin, where rounding is absolute.
constexpr float kMinReach = 1e-30f;
// Beyond this magnitude the queries' squares could overflow.
constexpr float kMaxProbedMagnitude = 1e15f;

float LargestMagnitude(const CVector& v)
{
    return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}

}  // namespace

bool MakeSweepProbe(const CVector& centre, const CVector& displacement, float radius, float fraction,
                    CSegmentProbe& probe)
{
    const float r = std::fabs(radius);
    const float start = LargestMagnitude(centre);
    const float motion = LargestMagnitude(displacement);
    if (!(std::max(start, std::max(motion, r)) < kMaxProbedMagnitude))
        return false;
    // Contacts are accepted above -slack x radius, at most at the end of the motion, and
    // below fraction unless it is NaN.
    const float low = -kSphereContactSlack * r;
    const float high = fraction < kSphereContactMaxFraction ? std::max(fraction, low) : kSphereContactMaxFraction;
    const float reach = r + kPositionMargin * (start + motion + r) + kRootMargin * (motion + r) + kMinReach;
    probe = CSegmentProbe(centre, displacement, low, high, reach);
    return true;
}

bool MakeRayProbe(const CVector& origin, const CVector& direction, float fraction, CSegmentProbe& probe)
{
    const float start = LargestMagnitude(origin);
    if (!(std::max(start, LargestMagnitude(direction)) < kMaxProbedMagnitude))
        return false;
    const float infinity = std::numeric_limits<float>::infinity();
    const float high = fraction < infinity ? std::max(fraction, 0.0f) : infinity;
    probe = CSegmentProbe(origin, direction, 0.0f, high, kPositionMargin * start + kMinReach);
    return true;
}
