/*
 * Restores unit length and right angles to a frame's axes after repeated turns have piled up
 * rounding error. A single-precision test decides whether there is anything to do; the correction
 * then works on double-precision copies, and the frame is written only once all three axes have
 * come out usable.
 */
#include "math/FrameDrift.h"

#include <cmath>

#include "math/ObjectFrame.h"

namespace {

struct Axis {
    double x, y, z;
};

Axis ToAxis(const CVector& v)
{
    return Axis{v.x, v.y, v.z};
}

double Dot(const Axis& a, const Axis& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// a minus its part along the unit axis u.
Axis Without(const Axis& a, const Axis& u)
{
    const double k = Dot(a, u);
    return Axis{a.x - k * u.x, a.y - k * u.y, a.z - k * u.z};
}

// False when a is too short to give a direction (or not finite).
bool Normalized(Axis& a)
{
    const double length = std::sqrt(Dot(a, a));
    if (!(length > 1.0e-3) || !std::isfinite(length))
        return false;
    a = Axis{a.x / length, a.y / length, a.z / length};
    return true;
}

// The negated comparison makes a NaN deviation count as drift; a frame with a NaN component is
// then turned away by Normalized and stays as it is.
bool HasDrifted(const CObjectFrame& f)
{
    const float deviations[] = {
        f.axis0.Dot(f.axis0) - 1.0f, f.axis1.Dot(f.axis1) - 1.0f, f.axis2.Dot(f.axis2) - 1.0f,
        f.axis0.Dot(f.axis1),        f.axis0.Dot(f.axis2),        f.axis1.Dot(f.axis2),
    };
    for (float d : deviations)
        if (!(std::fabs(d) <= kFrameDriftTolerance))
            return true;
    return false;
}

CVector ToVector(const Axis& a)
{
    return CVector(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z));
}

}  // namespace

bool KeepOrthonormal(CObjectFrame& frame)
{
    if (!HasDrifted(frame))
        return false;
    Axis a0 = ToAxis(frame.axis0);
    Axis a1 = ToAxis(frame.axis1);
    Axis a2 = ToAxis(frame.axis2);
    if (!Normalized(a0))
        return false;
    a1 = Without(a1, a0);
    if (!Normalized(a1))
        return false;
    // a1 is already perpendicular to a0, so taking out its part does not bring back a component
    // along a0.
    a2 = Without(Without(a2, a0), a1);
    if (!Normalized(a2))
        return false;
    frame.axis0 = ToVector(a0);
    frame.axis1 = ToVector(a1);
    frame.axis2 = ToVector(a2);
    return true;
}
