#pragma once

#include <cstddef>
#include <vector>

#include "mapfile/PlanPoint.h"

// A closed outline in the x-z plane, its corners in order round it (either way).
class CPlanOutline {
public:
    enum class Place { Outside, OnBoundary, Inside };

    explicit CPlanOutline(std::vector<CPlanPoint> corners) : m_corners(std::move(corners)) {}

    const std::vector<CPlanPoint>& Corners() const { return m_corners; }
    // Twice the signed area: positive when the corners run counter-clockwise.
    int64_t TwiceArea() const;
    // Where the point p / scale lies, exactly (scale 2 places midpoints of two corners,
    // scale 3 centroids of three).
    Place Locate(const CPlanPoint& p, int64_t scale = 1) const;

private:
    std::vector<CPlanPoint> m_corners;
};
