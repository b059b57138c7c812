#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "geometry/BoundingBox.h"

// Boxes packed into 16-bit cell indices on a grid over some bounds, so that a tree's
// boxes take half the memory. The cells are powers of two, so base + index x cell is
// exact before its one rounding; packing rounds outwards (and adds one cell on every side
// against the rounding of its own double-precision division), so that the exact value,
// and with it the rounded one, never lies inside the original box: an unpacked box
// always contains the packed one.
class CPackedBox {
public:
    uint16_t lo[3];
    uint16_t hi[3];
};

class CBoxGrid {
public:
    // A grid over bounds (finite, not empty).
    void Cover(const CBoundingBox& bounds)
    {
        for (int a = 0; a < 3; ++a) {
            const double needed = (static_cast<double>(bounds.hi[a]) - bounds.lo[a]) / kUsableCells;
            int exponent;
            std::frexp(std::max(needed, static_cast<double>(std::numeric_limits<float>::min())), &exponent);
            m_cell[a] = static_cast<float>(std::ldexp(1.0, exponent));
            m_base[a] = bounds.lo[a];
        }
    }

    CPackedBox Pack(const CBoundingBox& box) const
    {
        CPackedBox packed;
        for (int a = 0; a < 3; ++a) {
            packed.lo[a] = Index(std::floor((static_cast<double>(box.lo[a]) - m_base[a]) / m_cell[a]) - 1.0);
            packed.hi[a] = Index(std::ceil((static_cast<double>(box.hi[a]) - m_base[a]) / m_cell[a]) + 1.0);
        }
        return packed;
    }

    CBoundingBox Unpack(const CPackedBox& packed) const
    {
        CBoundingBox box;
        for (int a = 0; a < 3; ++a) {
            box.lo[a] = m_base[a] + static_cast<float>(packed.lo[a]) * m_cell[a];
            box.hi[a] = m_base[a] + static_cast<float>(packed.hi[a]) * m_cell[a];
        }
        return box;
    }

private:
    // The bounds span this many cells, which leaves room for the extra cell on each side.
    static constexpr double kUsableCells = 65000.0;

    static uint16_t Index(double cell) { return static_cast<uint16_t>(std::clamp(cell, 0.0, 65535.0)); }

    float m_base[3] = {0, 0, 0};
    float m_cell[3] = {1, 1, 1};
};
