#pragma once

#include <cstdint>

// A point of a floor plan in the x-z plane, in whole steps of 1/kStepsPerUnit world unit,
// so that every test between points, edges and outlines is exact. Orientations below take
// x to the right and z up: counter-clockwise seen from above (+y) is positive.
struct CPlanPoint {
    static constexpr int kStepsPerUnit = 64;

    int64_t x = 0;
    int64_t z = 0;

    bool operator==(const CPlanPoint& other) const { return x == other.x && z == other.z; }
    bool operator!=(const CPlanPoint& other) const { return !(*this == other); }
    bool operator<(const CPlanPoint& other) const { return x < other.x || (x == other.x && z < other.z); }
};

// Twice the signed area of the triangle a b c: positive when it turns counter-clockwise,
// 0 when the three points lie on one line. Exact for coordinates below 2^30.
inline int64_t Orientation(const CPlanPoint& a, const CPlanPoint& b, const CPlanPoint& c)
{
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

// Whether p lies on the closed segment from a to b.
inline bool OnSegment(const CPlanPoint& a, const CPlanPoint& b, const CPlanPoint& p)
{
    return Orientation(a, b, p) == 0 && (p.x - a.x) * (p.x - b.x) <= 0 && (p.z - a.z) * (p.z - b.z) <= 0;
}

// Whether the closed segments a b and c d have a point in common.
inline bool SegmentsMeet(const CPlanPoint& a, const CPlanPoint& b, const CPlanPoint& c, const CPlanPoint& d)
{
    const int64_t abc = Orientation(a, b, c);
    const int64_t abd = Orientation(a, b, d);
    const int64_t cda = Orientation(c, d, a);
    const int64_t cdb = Orientation(c, d, b);
    if (((abc > 0 && abd < 0) || (abc < 0 && abd > 0)) && ((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0)))
        return true;
    return OnSegment(a, b, c) || OnSegment(a, b, d) || OnSegment(c, d, a) || OnSegment(c, d, b);
}

// Whether the segments a b and c d cross at one point inside both, away from all four ends.
inline bool SegmentsCross(const CPlanPoint& a, const CPlanPoint& b, const CPlanPoint& c, const CPlanPoint& d)
{
    const int64_t abc = Orientation(a, b, c);
    const int64_t abd = Orientation(a, b, d);
    const int64_t cda = Orientation(c, d, a);
    const int64_t cdb = Orientation(c, d, b);
    return ((abc > 0 && abd < 0) || (abc < 0 && abd > 0)) && ((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0));
}
