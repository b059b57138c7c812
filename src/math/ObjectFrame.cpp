/*
 * Turns, relates and mirrors placements made of three axes and a position. Rotate builds one
 * matrix from a normalized direction and applies it to each axis, while ToLocal and Reflected put
 * their result in a new frame. ToLocal relies on dot products instead of a matrix inverse, which
 * is exact only while the axes are unit length and mutually perpendicular.
 */
#include "math/ObjectFrame.h"

#include <cmath>

namespace {

// Degrees to radians, as a single-precision constant.
constexpr float kDegreesToRadians = 0.017453292f;

// v times the transpose of the row-major rotation r.
CVector TransposeProduct(const float r[3][3], const CVector& v)
{
    return CVector(r[0][0] * v.x + r[1][0] * v.y + r[2][0] * v.z,
                   r[0][1] * v.x + r[1][1] * v.y + r[2][1] * v.z,
                   r[0][2] * v.x + r[1][2] * v.y + r[2][2] * v.z);
}

// The axis mirrored in the plane of the unit normal n.
CVector MirrorDirection(const CVector& v, const CVector& n)
{
    // For v = (1, -1, 0) and n = (0, 1, 0) the dot product is -1, so k is 2 and the result is (1,
    // 1, 0).
    const float k = -2.0f * v.Dot(n);
    return v.Add(n.Scale(k));
}

} // namespace

CObjectFrame& CObjectFrame::CopyFrom(const CObjectFrame& other)
{
    axis0.CopyFrom(other.axis0);
    axis1.CopyFrom(other.axis1);
    axis2.CopyFrom(other.axis2);
    position.CopyFrom(other.position);
    return *this;
}

void CObjectFrame::Rotate(float degrees, float ax, float ay, float az)
{
    CVector n(ax, ay, az);
    if (!n.Normalize())
        return;
    const float theta = degrees * kDegreesToRadians;
    const double c = std::cos(static_cast<double>(theta));
    const double s = std::sin(static_cast<double>(theta));
    const double t = 1.0 - c;
    const double x = n.x;
    const double y = n.y;
    const double z = n.z;
    // Each coefficient is rounded to single precision once, when stored.
    const float r[3][3] = {
        {static_cast<float>(t * x * x + c), static_cast<float>(t * x * y - s * z), static_cast<float>(t * z * x + s * y)},
        {static_cast<float>(t * x * y + s * z), static_cast<float>(t * y * y + c), static_cast<float>(t * y * z - s * x)},
        {static_cast<float>(t * z * x - s * y), static_cast<float>(t * y * z + s * x), static_cast<float>(t * z * z + c)},
    };
    // With 90 degrees about (0, 1, 0), c is about 0 and s about 1, so an axis (1, 0, 0) becomes
    // about (0, 0, 1). Using r without the transpose would turn the other way.
    axis0 = TransposeProduct(r, axis0);
    axis1 = TransposeProduct(r, axis1);
    axis2 = TransposeProduct(r, axis2);
}

// The components are passed by value, so axis may be one of this frame's own axes, which the turn
// overwrites.
void CObjectFrame::Rotate(float degrees, const CVector& axis) { Rotate(degrees, axis.x, axis.y, axis.z); }

CObjectFrame CObjectFrame::ToLocal(const CObjectFrame& other) const
{
    CObjectFrame result;
    const CVector* const from[3] = {&other.axis0, &other.axis1, &other.axis2};
    CVector* const to[3] = {&result.axis0, &result.axis1, &result.axis2};
    for (int k = 0; k < 3; ++k)
        *to[k] = CVector(from[k]->Dot(axis0), from[k]->Dot(axis1), from[k]->Dot(axis2));
    const CVector d = other.position.Subtract(position);
    result.position = CVector(axis0.Dot(d), axis1.Dot(d), axis2.Dot(d));
    return result;
}

CObjectFrame CObjectFrame::Reflected(const CVector& planePoint, const CVector& planeNormal, float offset) const
{
    CObjectFrame result;
    // Mirroring all three axes reverses the handedness of the frame.
    result.axis0 = MirrorDirection(axis0, planeNormal);
    result.axis1 = MirrorDirection(axis1, planeNormal);
    result.axis2 = MirrorDirection(axis2, planeNormal);
    // Signed distance from the plane, positive on the side the normal points to. With offset 1, a
    // distance of 5 gives k = -8 and ends at -3; a distance of -5 gives k = 8 and ends at 3.
    const float a = position.Subtract(planePoint).Dot(planeNormal);
    // A NaN distance takes the second branch.
    const float k = (a >= 0.0f) ? (a - offset) * -2.0f : (a + offset) * -2.0f;
    result.position = position.Add(planeNormal.Scale(k));
    return result;
}

CObjectFrame IdentityFrameAt(const CVector& position)
{
    CObjectFrame frame;
    frame.axis0 = CVector(1.0f, 0.0f, 0.0f);
    frame.axis1 = CVector(0.0f, 1.0f, 0.0f);
    frame.axis2 = CVector(0.0f, 0.0f, 1.0f);
    frame.position = position;
    return frame;
}
