#include "math/Vector.h"

#include <cmath>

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

float CVector::LengthSquared() const { return (x * x + y * y) + z * z; }

CVector CVector::Cross(const CVector& b) const
{
    return CVector(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
}

bool CVector::Normalize()
{
    const float s = x * x + y * y + z * z;
    if (!(s > 0.0f))
        return false;
    const float k = 1.0f / std::sqrt(s);
    x *= k;
    y *= k;
    z *= k;
    return true;
}

CVector MakeVector(float x, float y, float z) { return CVector(x, y, z); }
