/*
 * Composes transforms by multiplying on the right, so the operation called last acts on a point
 * first. Translate and Scale update the affected columns directly, while Rotate, Perspective and
 * Ortho fill a local matrix and hand it to Multiply. Those three leave the matrix as it was when
 * they return early on degenerate arguments. Inverse and TransformPlane only read it.
 */
#include "render/Matrix4.h"

#include <cmath>

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Product a * b into p (p may be a).
void MultiplyColumnMajor(const float* a, const float* b, float* p)
{
    // Row i of a is read in full before row i of p is written, which is what lets p be a. b must
    // be separate storage, because all of it is read again for each row.
    for (int i = 0; i < 4; ++i) {
        const float ai0 = a[i];
        const float ai1 = a[4 + i];
        const float ai2 = a[8 + i];
        const float ai3 = a[12 + i];
        p[i] = ai0 * b[0] + ai1 * b[1] + ai2 * b[2] + ai3 * b[3];
        p[4 + i] = ai0 * b[4] + ai1 * b[5] + ai2 * b[6] + ai3 * b[7];
        p[8 + i] = ai0 * b[8] + ai1 * b[9] + ai2 * b[10] + ai3 * b[11];
        p[12 + i] = ai0 * b[12] + ai1 * b[13] + ai2 * b[14] + ai3 * b[15];
    }
}

}  // namespace

CMatrix4::CMatrix4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

void CMatrix4::Multiply(const CMatrix4& other) { Multiply(other.m); }

void CMatrix4::Multiply(const float* other) { MultiplyColumnMajor(m, other, m); }

void CMatrix4::Translate(float x, float y, float z)
{
    // A translation changes only the last column. After Scale(2, 2, 2) on the identity,
    // Translate(3, 0, 0) gives m[12] = 2 * 3 + 0 = 6, so the offset is in scaled units.
    m[12] = m[0] * x + m[4] * y + m[8] * z + m[12];
    m[13] = m[1] * x + m[5] * y + m[9] * z + m[13];
    m[14] = m[2] * x + m[6] * y + m[10] * z + m[14];
    m[15] = m[3] * x + m[7] * y + m[11] * z + m[15];
}

void CMatrix4::Scale(float x, float y, float z)
{
    // Each factor multiplies one column; m[12] to m[15] stay, so a translation made earlier is not
    // scaled.
    for (int i = 0; i < 4; ++i) {
        m[i] *= x;
        m[4 + i] *= y;
        m[8 + i] *= z;
    }
}

void CMatrix4::Rotate(float angle, float x, float y, float z)
{
    // The angle in radians is rounded to single precision before its sine and cosine.
    const float radians = static_cast<float>(angle * kRadiansPerDegree);
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    CMatrix4 r;
    float* const t = r.m;
    // Rotations about one axis are built exactly; others from the normalised axis.
    if (x == 0.0f && y == 0.0f && z != 0.0f) {
        // The remaining entries stay exactly 0 and 1, and only the sign of z counts, not its
        // length. For 90 degrees and z = 1, t[1] is 1 and t[4] is -1, which turns the x axis onto
        // the y axis.
        t[0] = c;
        t[5] = c;
        t[4] = z < 0.0f ? s : -s;
        t[1] = z < 0.0f ? -s : s;
    } else if (x == 0.0f && z == 0.0f && y != 0.0f) {
        t[0] = c;
        t[10] = c;
        t[8] = y < 0.0f ? -s : s;
        t[2] = y < 0.0f ? s : -s;
    } else if (y == 0.0f && z == 0.0f && x != 0.0f) {
        t[5] = c;
        t[10] = c;
        t[9] = x < 0.0f ? s : -s;
        t[6] = x < 0.0f ? -s : s;
    } else {
        const float length = std::sqrt(x * x + y * y + z * z);
        // The negated test also catches a NaN length. The limit does not apply to the single-axis
        // branches above, which accept even shorter axes.
        if (!(length > 1.0e-4f))
            return;
        x /= length;
        y /= length;
        z /= length;
        const float xx = x * x;
        const float yy = y * y;
        const float zz = z * z;
        const float xy = x * y;
        const float yz = y * z;
        const float zx = z * x;
        const float xs = x * s;
        const float ys = y * s;
        const float zs = z * s;
        const float oneC = 1.0f - c;
        t[0] = (oneC * xx) + c;
        t[4] = (oneC * xy) - zs;
        t[8] = (oneC * zx) + ys;
        t[1] = (oneC * xy) + zs;
        t[5] = (oneC * yy) + c;
        t[9] = (oneC * yz) - xs;
        t[2] = (oneC * zx) - ys;
        t[6] = (oneC * yz) + xs;
        t[10] = (oneC * zz) + c;
    }
    Multiply(r);
}

void CMatrix4::Perspective(double fov, double aspect, double zNear, double zFar)
{
    const double radians = fov / 2.0 * kRadiansPerDegree;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    // Each of these is a divisor below.
    if (deltaZ == 0.0 || sine == 0.0 || aspect == 0.0)
        return;
    const double cotangent = std::cos(radians) / sine;
    CMatrix4 p;
    p.m[0] = static_cast<float>(cotangent / aspect);
    p.m[5] = static_cast<float>(cotangent);
    p.m[10] = static_cast<float>(-(zFar + zNear) / deltaZ);
    // Puts -z into w for the later division by w. With zNear 1 and zFar 3, m[10] is -2 and m[14]
    // is -3: z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
    p.m[11] = -1.0f;
    p.m[14] = static_cast<float>(-2.0 * zNear * zFar / deltaZ);
    p.m[15] = 0.0f;
    Multiply(p);
}

void CMatrix4::Ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    if (left == right || bottom == top || zNear == zFar)
        return;
    CMatrix4 o;
    // Maps the box to -1 .. 1 on each axis: with left 0 and right 640, m[0] is 2 / 640 and m[12]
    // is -1, so x = 0 goes to -1 and x = 640 to 1.
    o.m[0] = static_cast<float>(2.0 / (right - left));
    o.m[5] = static_cast<float>(2.0 / (top - bottom));
    o.m[10] = static_cast<float>(-2.0 / (zFar - zNear));
    o.m[12] = static_cast<float>(-(right + left) / (right - left));
    o.m[13] = static_cast<float>(-(top + bottom) / (top - bottom));
    o.m[14] = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
    Multiply(o);
}

CMatrix4 CMatrix4::Inverse() const
{
    // Cofactors in double precision.
    double a[16];
    for (int i = 0; i < 16; ++i)
        a[i] = m[i];
    double inv[16];
    // inv becomes the adjugate, the transposed cofactors, so only the division by the determinant
    // is left.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of the adjugate times column 0 of the matrix, which reuses cofactors already computed.
    const double determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    CMatrix4 result;
    // Only an exact zero or a non-finite value counts as singular; a tiny determinant is still
    // divided by.
    if (determinant == 0.0 || !std::isfinite(determinant))
        return result;
    for (int i = 0; i < 16; ++i)
        result.m[i] = static_cast<float>(inv[i] / determinant);
    return result;
}

void CMatrix4::TransformPlane(const float plane[4], float out[4]) const
{
    // Each result is plane times column j, so out must not be plane itself. A move by 5 along x
    // has an inverse with m[12] = -5, and the plane (1, 0, 0, 0), x = 0, becomes (1, 0, 0, -5), x
    // = 5.
    for (int j = 0; j < 4; ++j)
        out[j] = plane[0] * m[4 * j] + plane[1] * m[4 * j + 1] + plane[2] * m[4 * j + 2] + plane[3] * m[4 * j + 3];
}
