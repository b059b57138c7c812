/*
 * Implements the arithmetic of three-component single-precision vectors, with care for where and
 * in which order results are rounded.
 */
#include "math/Vector.h"

#include <cmath>

namespace {

// a * b - c * d with exact products, rounded to single precision once.
float DifferenceOfProducts(float a, float b, float c, float d)
{
    // The product of two 24-bit significands fits in a double's 53 bits, so only the subtraction
    // and the final conversion can round.
    return static_cast<float>(static_cast<double>(a) * b - static_cast<double>(c) * d);
}

} // namespace

CVector& CVector::CopyFrom(const CVector& other)
{
    x = other.x;
    y = other.y;
    z = other.z;
    return *this;
}

CVector CVector::Subtract(const CVector& b) const { return CVector(x - b.x, y - b.y, z - b.z); }

CVector CVector::Add(const CVector& b) const { return CVector(b.x + x, b.y + y, b.z + z); }

CVector CVector::Scale(float s) const { return CVector(s * x, s * y, s * z); }

float CVector::Dot(const CVector& b) const { return (b.z * z + b.y * y) + b.x * x; }

// Adds x and y first, whereas Dot starts from z, so a vector's Dot with itself can differ from
// this in the last bits.
float CVector::LengthSquared() const { return (x * x + y * y) + z * z; }

CVector CVector::Cross(const CVector& b) const
{
    return CVector(DifferenceOfProducts(y, b.z, z, b.y), DifferenceOfProducts(z, b.x, x, b.z),
                   DifferenceOfProducts(x, b.y, y, b.x));
}

bool CVector::Normalize()
{
    // The sum of squares and the inverse length are each rounded to single precision once.
    const float s = static_cast<float>(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                       static_cast<double>(z) * z);
    // Written as a negation so that a NaN sum is turned down along with zero, before the division
    // below.
    if (!(s > 0.0f))
        return false;
    const float k = static_cast<float>(1.0 / std::sqrt(static_cast<double>(s)));
    x *= k;
    y *= k;
    z *= k;
    return true;
}

CVector MakeVector(float x, float y, float z) { return CVector(x, y, z); }
