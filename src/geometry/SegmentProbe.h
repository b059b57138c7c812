#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/BoundingBox.h"

// The points origin + motion x t for t in [t0, t1] (t1 may be infinite), swept by a cube
// of half-width reach. The test's own rounding is a few units in the last place of the
// distances it handles, far below the margins (a thousandth of the magnitudes) that the
// callers put into reach and into the boxes.
class CSegmentProbe {
public:
    float origin[3];
    float inverseMotion[3];  // 1 / motion per axis, for the axes the segment moves along
    bool moves[3];
    float t0;
    float t1;
    float reach;

    CSegmentProbe() {}
    CSegmentProbe(const CVector& start, const CVector& motion, float t0_, float t1_, float reach_)
        : origin{start.x, start.y, start.z}, t0(t0_), t1(t1_), reach(reach_)
    {
        const float m[3] = {motion.x, motion.y, motion.z};
        for (int a = 0; a < 3; ++a) {
            moves[a] = std::fabs(m[a]) > kStill;
            inverseMotion[a] = moves[a] ? 1.0f / m[a] : 0.0f;
        }
    }

    // True when some point of the segment lies within reach of the box on every axis.
    bool Touches(const CBoundingBox& box) const
    {
        float enter;
        return Enters(box, enter);
    }

    // Touches, and the smallest t in [t0, t1] of such a point into enter. Branch-free on
    // the box: every axis narrows [enter, leave], and one comparison decides.
    bool Enters(const CBoundingBox& box, float& enter) const
    {
        enter = t0;
        float leave = t1;
        bool within = true;
        for (int a = 0; a < 3; ++a) {
            const float lo = (box.lo[a] - reach) - origin[a];
            const float hi = (box.hi[a] + reach) - origin[a];
            if (moves[a]) {
                const float ta = lo * inverseMotion[a];
                const float tb = hi * inverseMotion[a];
                enter = std::max(enter, std::min(ta, tb));
                leave = std::min(leave, std::max(ta, tb));
            } else {
                within = within & (lo <= 0.0f) & (hi >= 0.0f);
            }
        }
        return within & (enter <= leave);
    }

private:
    // A motion component at most this large moves the segment by less than the smallest
    // reach within t <= 1; for rays, whose t is unbounded, it is below a 1e-10 share of
    // any other component that lets a ray meet a plane at all, so its drift stays within
    // the margins.
    static constexpr float kStill = 1e-31f;
};
