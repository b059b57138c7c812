/*
 * Tests how a plan's rooms lie together and whether the start falls in one of them. Each room gets
 * a box, its corner list and one point inside it. A sweep over the boxes, sorted by low x, picks
 * the pairs that could overlap, and whole-number tests on their outlines settle each pair. Every
 * room needs a simple outline with at least three corners before this runs, as the box and inside
 * point are taken without a test.
 */
#include "mapfile/PlanLayoutCheck.h"

#include <algorithm>
#include <cmath>

#include "mapfile/ConvexPartition.h"
#include "mapfile/PlanOutline.h"

namespace {

// Finer steps for the start, which need not lie on the plan's grid.
constexpr int64_t kStartScale = 1024;

struct Bounds {
    int64_t x0, z0, x1, z1;
};

Bounds BoundsOf(const CPlanDescription::Room& room)
{
    // Starting at the first corner rather than at zero keeps the origin out of the box; the room
    // must have a corner.
    Bounds b{room.corners[0].point.x, room.corners[0].point.z, room.corners[0].point.x, room.corners[0].point.z};
    for (const CPlanDescription::Corner& c : room.corners) {
        b.x0 = std::min(b.x0, c.point.x);
        b.z0 = std::min(b.z0, c.point.z);
        b.x1 = std::max(b.x1, c.point.x);
        b.z1 = std::max(b.z1, c.point.z);
    }
    return b;
}

std::vector<CPlanPoint> Points(const CPlanDescription::Room& room)
{
    std::vector<CPlanPoint> points;
    for (const CPlanDescription::Corner& c : room.corners)
        points.push_back(c.point);
    return points;
}

// Whether some stretch of a's outline runs through b's inside: a's edges cut at b's
// corners on them, each piece tested at its midpoint (no piece crosses b's outline, as
// no edges cross).
bool OutlineEntersInside(const std::vector<CPlanPoint>& a, const CPlanOutline& b)
{
    const size_t n = a.size();
    for (size_t k = 0; k < n; ++k) {
        const CPlanPoint& p = a[k];
        const CPlanPoint& q = a[(k + 1) % n];
        std::vector<CPlanPoint> cuts{p, q};
        for (const CPlanPoint& c : b.Corners())
            if (OnSegment(p, q, c))
                cuts.push_back(c);
        const int64_t dx = q.x - p.x;
        const int64_t dz = q.z - p.z;
        // Orders the cuts by how far they lie along p to q, whichever way the edge runs: with p
        // (0, 0), q (10, 0) and a cut (4, 0) the keys are 0, 100 and 40.
        std::sort(cuts.begin(), cuts.end(), [&](const CPlanPoint& u, const CPlanPoint& v) {
            return dx * (u.x - p.x) + dz * (u.z - p.z) < dx * (v.x - p.x) + dz * (v.z - p.z);
        });
        // The sum of two ends at scale 2 is their midpoint without a division. Equal neighbours
        // arise where a corner of b coincides with p or q. A piece along b's outline is
        // OnBoundary, so a shared wall does not count.
        for (size_t i = 0; i + 1 < cuts.size(); ++i)
            if (cuts[i] != cuts[i + 1] &&
                b.Locate({cuts[i].x + cuts[i + 1].x, cuts[i].z + cuts[i + 1].z}, 2) == CPlanOutline::Place::Inside)
                return true;
    }
    return false;
}

// Three times a point strictly inside the outline: the centroid of a triangle of three
// corners in a row, not on one line, of a convex piece of it.
CPlanPoint InsidePoint(const std::vector<CPlanPoint>& points)
{
    std::vector<CPlanPoint> ccw = points;
    if (CPlanOutline(ccw).TwiceArea() < 0)
        std::reverse(ccw.begin(), ccw.end());
    std::vector<std::vector<int>> pieces;
    CConvexPartition::Split(ccw, pieces);
    const std::vector<int>& piece = pieces.front();
    const size_t n = piece.size();
    // No end condition: this relies on the piece having area, so that some three corners turn. For
    // (0, 0), (6, 0), (0, 6) it returns (6, 6), which at scale 3 is (2, 2).
    for (size_t k = 0;; ++k) {
        const CPlanPoint& a = ccw[static_cast<size_t>(piece[k % n])];
        const CPlanPoint& b = ccw[static_cast<size_t>(piece[(k + 1) % n])];
        const CPlanPoint& c = ccw[static_cast<size_t>(piece[(k + 2) % n])];
        if (Orientation(a, b, c) != 0)
            return {a.x + b.x + c.x, a.z + b.z + c.z};
    }
}

// The crossing test must come first, as the midpoint test holds only when no edges cross. Entry is
// tested both ways because a small room within a large one enters it, but not the reverse. Two
// identical outlines pass both tests, and only the inside points show that they overlap.
bool Overlap(const std::vector<CPlanPoint>& a, const CPlanPoint& insideA, const std::vector<CPlanPoint>& b,
             const CPlanPoint& insideB)
{
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (SegmentsCross(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()]))
                return true;
    const CPlanOutline outlineA(a);
    const CPlanOutline outlineB(b);
    if (OutlineEntersInside(a, outlineB) || OutlineEntersInside(b, outlineA))
        return true;
    // Outlines that neither cross nor enter each other bound the same region or
    // regions apart.
    return outlineB.Locate(insideA, 3) == CPlanOutline::Place::Inside ||
           outlineA.Locate(insideB, 3) == CPlanOutline::Place::Inside;
}

} // namespace

bool CPlanLayoutCheck::Fail(int line, const std::string& what)
{
    m_error = m_fileName + ":" + std::to_string(line) + ": " + what;
    return false;
}

bool CPlanLayoutCheck::Check(const CPlanDescription& plan)
{
    m_error.clear();
    const size_t n = plan.rooms.size();
    std::vector<Bounds> bounds;
    std::vector<std::vector<CPlanPoint>> points;
    std::vector<CPlanPoint> insides;
    std::vector<size_t> order(n);
    for (size_t r = 0; r < n; ++r) {
        bounds.push_back(BoundsOf(plan.rooms[r]));
        points.push_back(Points(plan.rooms[r]));
        insides.push_back(InsidePoint(points.back()));
        order[r] = r;
    }
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bounds[a].x0 < bounds[b].x0; });
    // Rooms whose bounds overlap in area, found by a sweep along x.
    for (size_t i = 0; i < n; ++i) {
        const Bounds& a = bounds[order[i]];
        // Boxes are sorted by x0, so the first one starting at or past a.x1 ends the search for a.
        // Boxes spanning 0 to 64 and 64 to 128 only touch and are not compared.
        for (size_t j = i + 1; j < n && bounds[order[j]].x0 < a.x1; ++j) {
            const Bounds& b = bounds[order[j]];
            if (b.z0 >= a.z1 || a.z0 >= b.z1)
                continue;
            // Back to plan order, so that the message blames the later room of the pair whatever
            // the sort gave.
            const size_t first = std::min(order[i], order[j]);
            const size_t second = std::max(order[i], order[j]);
            if (Overlap(points[first], insides[first], points[second], insides[second]))
                return Fail(plan.rooms[second].line, "this room overlaps the room of line " +
                                                         std::to_string(plan.rooms[first].line) +
                                                         " (rooms may share walls, not floor)");
        }
    }
    return CheckStart(plan);
}

bool CPlanLayoutCheck::CheckStart(const CPlanDescription& plan)
{
    if (!plan.hasStart)
        return true;
    const CVector& eye = plan.start.position;
    // World units to fine steps, rounded to the nearest: 1.5 becomes 1.5 * 64 * 1024 = 98304.
    auto steps = [](float world) {
        return static_cast<int64_t>(std::llround(double(world) * CPlanPoint::kStepsPerUnit * kStartScale));
    };
    const CPlanPoint p{steps(eye.x), steps(eye.z)};
    const int64_t y = steps(eye.y);
    // Heights are scaled up to the start's finer steps, and Locate does the same for the corners.
    // A start exactly on a floor, ceiling or wall is accepted.
    for (const CPlanDescription::Room& room : plan.rooms)
        if (y >= room.floor * kStartScale && y <= room.ceiling * kStartScale &&
            CPlanOutline(Points(room)).Locate(p, kStartScale) != CPlanOutline::Place::Outside)
            return true;
    return Fail(plan.startLine, "the start lies in no room (between its floor and ceiling)");
}
