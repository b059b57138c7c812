#pragma once

#include <algorithm>

#include "geometry/BoundingBox.h"

// The points origin + motion x t for t in [t0, t1] (t1 may be infinite), swept by a cube
// of half-width reach. The test's own rounding is a few units in the last place of the
// distances it handles, far below the margins (a thousandth of the magnitudes) that the
// callers put into reach and into the boxes.
class CSegmentProbe {
public:
    float origin[3];
    float inverseMotion[3];  // 1 / motion per axis; 0 where the motion is 0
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
            moves[a] = m[a] != 0.0f;
            inverseMotion[a] = moves[a] ? 1.0f / m[a] : 0.0f;
        }
    }

    // True when some point of the segment lies within reach of the box on every axis.
    bool Touches(const CBoundingBox& box) const
    {
        float enter = t0;
        float leave = t1;
        for (int a = 0; a < 3; ++a) {
            const float lo = (box.lo[a] - reach) - origin[a];
            const float hi = (box.hi[a] + reach) - origin[a];
            if (!moves[a]) {
                if (lo > 0.0f || hi < 0.0f)
                    return false;
                continue;
            }
            float ta = lo * inverseMotion[a];
            float tb = hi * inverseMotion[a];
            if (ta > tb)
                std::swap(ta, tb);
            enter = std::max(enter, ta);
            leave = std::min(leave, tb);
            if (enter > leave)
                return false;
        }
        return true;
    }
};
