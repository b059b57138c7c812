#pragma once

#include "math/Vector.h"

// Three floats without CVector's virtual table: half its size in the long arrays the
// portal traversal keeps per map and per pass, where memory traffic sets the pace.
struct CPackedVector {
    float x;
    float y;
    float z;

    static CPackedVector Pack(const CVector& v) { return CPackedVector{v.x, v.y, v.z}; }
    CVector Unpack() const { return CVector(x, y, z); }
};

// Either form as the other, for code that reads and writes both.
inline CVector AsVector(const CVector& v) { return v; }
inline CVector AsVector(const CPackedVector& v) { return v.Unpack(); }
inline CPackedVector AsPacked(const CVector& v) { return CPackedVector::Pack(v); }
inline CPackedVector AsPacked(const CPackedVector& v) { return v; }
