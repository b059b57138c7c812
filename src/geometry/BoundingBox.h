#pragma once

#include <algorithm>

#include "math/Vector.h"

// An axis-aligned box, lo[a] <= hi[a] on every axis once a point is included.
class CBoundingBox {
public:
    float lo[3];
    float hi[3];

    // The empty box: including a point makes it that point.
    CBoundingBox() : lo{kFar, kFar, kFar}, hi{-kFar, -kFar, -kFar} {}

    void Include(const CVector& p)
    {
        const float c[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], c[a]);
            hi[a] = std::max(hi[a], c[a]);
        }
    }
    void Include(const CBoundingBox& b)
    {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], b.lo[a]);
            hi[a] = std::max(hi[a], b.hi[a]);
        }
    }
    // Moves every face outwards by margin.
    void Grow(float margin)
    {
        for (int a = 0; a < 3; ++a) {
            lo[a] -= margin;
            hi[a] += margin;
        }
    }
    float Centre(int axis) const { return 0.5f * lo[axis] + 0.5f * hi[axis]; }

private:
    static constexpr float kFar = 3.0e38f;
};
