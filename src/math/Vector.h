#pragma once

#include <cmath>

// Three single-precision components. Arithmetic returns new vectors and leaves the
// operands unchanged; only Normalize and CopyFrom change the vector they are called on.
// The default constructor leaves the components unset.
//
// The operations are defined here so that the compiler can inline them: every query
// and every drawn corner runs through them.
class CVector {
public:
    float x;
    float y;
    float z;

    CVector() {}
    CVector(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    CVector(const CVector& other) : x(other.x), y(other.y), z(other.z) {}
    CVector& operator=(const CVector& other) { return CopyFrom(other); }
    virtual ~CVector() {}

    CVector& CopyFrom(const CVector& other)
    {
        x = other.x;
        y = other.y;
        z = other.z;
        return *this;
    }
    CVector Subtract(const CVector& b) const { return CVector(x - b.x, y - b.y, z - b.z); }
    CVector Add(const CVector& b) const { return CVector(b.x + x, b.y + y, b.z + z); }
    CVector Scale(float s) const { return CVector(s * x, s * y, s * z); }
    // (b.z*z + b.y*y) + b.x*x, summed in that order.
    float Dot(const CVector& b) const { return (b.z * z + b.y * y) + b.x * x; }
    // The squared length, (x*x + y*y) + z*z.
    float LengthSquared() const { return (x * x + y * y) + z * z; }
    // The right-handed product this x b, each component rounded to single precision once.
    CVector Cross(const CVector& b) const
    {
        return CVector(DifferenceOfProducts(y, b.z, z, b.y), DifferenceOfProducts(z, b.x, x, b.z),
                       DifferenceOfProducts(x, b.y, y, b.x));
    }
    // Scales to unit length; returns false and changes nothing when the squared length,
    // rounded to single precision, is not a normal float: zero, NaN, subnormal (a length
    // below about 1.1e-19, where too few bits are left for a unit result) or infinite (a
    // length above about 1.84e19, which would scale to zero).
    bool Normalize()
    {
        // The sum of squares and the inverse length are each rounded to single precision once.
        const float s = static_cast<float>(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                           static_cast<double>(z) * z);
        if (!std::isnormal(s))
            return false;
        const float k = static_cast<float>(1.0 / std::sqrt(static_cast<double>(s)));
        x *= k;
        y *= k;
        z *= k;
        return true;
    }

    // Sweeps a sphere of the given radius from centre along displacement against this
    // point. On a contact before fraction, lowers fraction and writes the unit normal
    // from this point to the centre at contact. Defined with the physics queries.
    bool SweepSphereAgainstPoint(const CVector& centre, const CVector& displacement, float radius,
                                 float& fraction, CVector& contactNormal) const;

private:
    // a * b - c * d with exact products, rounded to single precision once.
    static float DifferenceOfProducts(float a, float b, float c, float d)
    {
        return static_cast<float>(static_cast<double>(a) * b - static_cast<double>(c) * d);
    }
};

inline CVector MakeVector(float x, float y, float z) { return CVector(x, y, z); }

// The largest coordinate, in size, of count points: the size their rounding follows.
inline float LargestCoordinate(const CVector* points, int count)
{
    float largest = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float sizes[3] = {std::fabs(points[i].x), std::fabs(points[i].y), std::fabs(points[i].z)};
        for (const float size : sizes)
            largest = size > largest ? size : largest;
    }
    return largest;
}
