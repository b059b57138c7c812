#pragma once

// Three single-precision components. Arithmetic returns new vectors and leaves the
// operands unchanged; only Normalize and CopyFrom change the vector they are called on.
// The default constructor leaves the components unset.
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

    CVector& CopyFrom(const CVector& other);
    CVector Subtract(const CVector& b) const;
    CVector Add(const CVector& b) const;
    CVector Scale(float s) const;
    // (b.z*z + b.y*y) + b.x*x, summed in that order.
    float Dot(const CVector& b) const;
    // The squared length, (x*x + y*y) + z*z.
    float LengthSquared() const;
    // The right-handed product this x b.
    CVector Cross(const CVector& b) const;
    // Scales to unit length; returns false and changes nothing when the squared
    // length is not greater than 0 (also NaN).
    bool Normalize();

    // Sweeps a sphere of the given radius from centre along displacement against this
    // point. On a contact before fraction, lowers fraction and writes the unit normal
    // from this point to the centre at contact. Defined with the physics queries.
    bool SweepSphereAgainstPoint(const CVector& centre, const CVector& displacement, float radius,
                                 float& fraction, CVector& contactNormal) const;
};

CVector MakeVector(float x, float y, float z);
