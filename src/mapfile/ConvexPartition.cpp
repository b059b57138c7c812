#include "mapfile/ConvexPartition.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

// The smallest angle (radians) of the triangle a b c; only compared, so doubles do.
double SmallestAngle(const CPlanPoint& a, const CPlanPoint& b, const CPlanPoint& c)
{
    const CPlanPoint corners[3] = {a, b, c};
    double smallest = M_PI;
    for (int k = 0; k < 3; ++k) {
        const CPlanPoint& o = corners[k];
        const CPlanPoint& p = corners[(k + 1) % 3];
        const CPlanPoint& q = corners[(k + 2) % 3];
        const double ux = double(p.x - o.x), uz = double(p.z - o.z);
        const double vx = double(q.x - o.x), vz = double(q.z - o.z);
        smallest = std::min(smallest, std::fabs(std::atan2(ux * vz - uz * vx, ux * vx + uz * vz)));
    }
    return smallest;
}

// Angles closer than this (radians) are equal: the same angle met at different corners
// is rounded differently.
constexpr double kAngleTie = 1e-9;

// Outlines of at most this many corners are triangulated from every corner in turn.
constexpr size_t kMaxStarts = 32;

// The smallest angle at a corner of any piece, corners on a straight line left out.
double SmallestPieceAngle(const std::vector<CPlanPoint>& outline, const std::vector<std::vector<int>>& pieces)
{
    double smallest = M_PI;
    for (const std::vector<int>& piece : pieces) {
        const size_t n = piece.size();
        for (size_t k = 0; k < n; ++k) {
            const CPlanPoint& a = outline[static_cast<size_t>(piece[(k + n - 1) % n])];
            const CPlanPoint& o = outline[static_cast<size_t>(piece[k])];
            const CPlanPoint& b = outline[static_cast<size_t>(piece[(k + 1) % n])];
            if (Orientation(a, o, b) == 0)
                continue;
            const double ux = double(a.x - o.x), uz = double(a.z - o.z);
            const double vx = double(b.x - o.x), vz = double(b.z - o.z);
            smallest = std::min(smallest, std::fabs(std::atan2(ux * vz - uz * vx, ux * vx + uz * vz)));
        }
    }
    return smallest;
}

// Whether p lies in the closed triangle a b c (counter-clockwise).
bool InTriangle(const CPlanPoint& a, const CPlanPoint& b, const CPlanPoint& c, const CPlanPoint& p)
{
    return Orientation(a, b, p) >= 0 && Orientation(b, c, p) >= 0 && Orientation(c, a, p) >= 0;
}

// The outline indices of polygon from position `from` round to position `to`, both included.
std::vector<int> Path(const std::vector<int>& polygon, size_t from, size_t to)
{
    std::vector<int> path;
    for (size_t k = from;; k = (k + 1) % polygon.size()) {
        path.push_back(polygon[k]);
        if (k == to)
            return path;
    }
}

} // namespace

bool CConvexPartition::Split(const std::vector<CPlanPoint>& outline, std::vector<std::vector<int>>& pieces)
{
    pieces.clear();
    const int n = static_cast<int>(outline.size());
    // The corners where the outline turns; the others are put back on the pieces' edges.
    std::vector<int> corners;
    for (int i = 0; i < n; ++i)
        corners.push_back(i);
    for (bool removed = true; removed && corners.size() > 3;) {
        removed = false;
        for (size_t k = 0; k < corners.size() && corners.size() > 3; ++k) {
            const size_t m = corners.size();
            if (Orientation(outline[corners[(k + m - 1) % m]], outline[corners[k]], outline[corners[(k + 1) % m]]) ==
                0) {
                corners.erase(corners.begin() + static_cast<long>(k));
                removed = true;
            }
        }
    }
    std::vector<bool> reflex(static_cast<size_t>(n), false);
    for (size_t k = 0; k < corners.size(); ++k) {
        const size_t m = corners.size();
        reflex[static_cast<size_t>(corners[k])] =
            Orientation(outline[corners[(k + m - 1) % m]], outline[corners[k]], outline[corners[(k + 1) % m]]) < 0;
    }
    // Equal ears are clipped in the order met, so each first corner to look from gives
    // its own triangulation, and the diagonals at reflex corners may be tried for removal
    // from each one in turn; the merge with the fewest pieces is kept, and of those the
    // one whose smallest angle is largest.
    std::vector<std::vector<int>> triangles;
    double bestAngle = -1.0;
    const size_t starts = corners.size() <= kMaxStarts ? corners.size() : 1;
    for (size_t start = 0; start < starts; ++start) {
        std::vector<int> rotated = corners;
        std::rotate(rotated.begin(), rotated.begin() + static_cast<long>(start), rotated.end());
        std::vector<std::vector<int>> triangulation;
        if (!Triangulate(outline, rotated, triangulation))
            return false;
        size_t turns = 1;
        for (size_t turn = 0; turn < turns; ++turn) {
            std::vector<std::vector<int>> merged = triangulation;
            const size_t reflexDiagonals = MergeConvex(outline, reflex, turn, merged);
            if (starts > 1)
                turns = std::max<size_t>(reflexDiagonals, 1);
            const double angle = SmallestPieceAngle(outline, merged);
            if (triangles.empty() || merged.size() < triangles.size() ||
                (merged.size() == triangles.size() && angle > bestAngle + kAngleTie)) {
                triangles = std::move(merged);
                bestAngle = angle;
            }
        }
    }

    // The next corner after each corner along the outline, to tell outline edges from
    // diagonals.
    std::vector<int> nextCorner(static_cast<size_t>(n), -1);
    for (size_t k = 0; k < corners.size(); ++k)
        nextCorner[static_cast<size_t>(corners[k])] = corners[(k + 1) % corners.size()];
    for (const std::vector<int>& piece : triangles) {
        std::vector<int> full;
        for (size_t k = 0; k < piece.size(); ++k) {
            const int a = piece[k];
            const int b = piece[(k + 1) % piece.size()];
            full.push_back(a);
            if (nextCorner[static_cast<size_t>(a)] == b)
                for (int i = (a + 1) % n; i != b; i = (i + 1) % n)
                    full.push_back(i);
        }
        pieces.push_back(full);
    }
    return true;
}

bool CConvexPartition::Triangulate(const std::vector<CPlanPoint>& outline, std::vector<int> polygon,
                                   std::vector<std::vector<int>>& triangles)
{
    while (polygon.size() > 3) {
        const size_t m = polygon.size();
        size_t best = m;
        double bestAngle = -1.0;
        for (size_t k = 0; k < m; ++k) {
            const CPlanPoint& a = outline[static_cast<size_t>(polygon[(k + m - 1) % m])];
            const CPlanPoint& b = outline[static_cast<size_t>(polygon[k])];
            const CPlanPoint& c = outline[static_cast<size_t>(polygon[(k + 1) % m])];
            if (Orientation(a, b, c) <= 0)
                continue;
            bool blocked = false;
            for (size_t j = 0; j < m && !blocked; ++j)
                if (j != k && j != (k + 1) % m && j != (k + m - 1) % m)
                    blocked = InTriangle(a, b, c, outline[static_cast<size_t>(polygon[j])]);
            if (blocked)
                continue;
            const double angle = SmallestAngle(a, b, c);
            if (angle > bestAngle + kAngleTie) {
                bestAngle = angle;
                best = k;
            }
        }
        if (best == m) {
            triangles.clear();
            return false;
        }
        triangles.push_back({polygon[(best + m - 1) % m], polygon[best], polygon[(best + 1) % m]});
        polygon.erase(polygon.begin() + static_cast<long>(best));
    }
    if (Orientation(outline[static_cast<size_t>(polygon[0])], outline[static_cast<size_t>(polygon[1])],
                    outline[static_cast<size_t>(polygon[2])]) <= 0) {
        triangles.clear();
        return false;
    }
    triangles.push_back(polygon);
    return true;
}

size_t CConvexPartition::MergeConvex(const std::vector<CPlanPoint>& outline, const std::vector<bool>& reflex,
                                     size_t turn, std::vector<std::vector<int>>& pieces)
{
    // The piece that holds each directed edge; a diagonal is held both ways round.
    std::map<std::pair<int, int>, size_t> owner;
    for (size_t p = 0; p < pieces.size(); ++p)
        for (size_t k = 0; k < pieces[p].size(); ++k)
            owner[{pieces[p][k], pieces[p][(k + 1) % pieces[p].size()]}] = p;
    std::vector<std::pair<int, int>> diagonals;
    for (const auto& entry : owner)
        if (entry.first.first < entry.first.second && owner.count({entry.first.second, entry.first.first}) != 0)
            diagonals.push_back(entry.first);
    auto length2 = [&](const std::pair<int, int>& d) {
        const CPlanPoint& a = outline[static_cast<size_t>(d.first)];
        const CPlanPoint& b = outline[static_cast<size_t>(d.second)];
        return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
    };
    // Diagonals between corners that are convex in the outline go first: they can
    // always be removed. The others, longest first, turned round by `turn` places.
    auto atReflex = [&](const std::pair<int, int>& d) {
        return reflex[static_cast<size_t>(d.first)] || reflex[static_cast<size_t>(d.second)];
    };
    std::stable_sort(diagonals.begin(), diagonals.end(), [&](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        return atReflex(a) != atReflex(b) ? !atReflex(a) : length2(a) > length2(b);
    });
    const auto firstAtReflex =
        std::find_if(diagonals.begin(), diagonals.end(), [&](const std::pair<int, int>& d) { return atReflex(d); });
    const size_t reflexDiagonals = static_cast<size_t>(diagonals.end() - firstAtReflex);
    if (reflexDiagonals > 0)
        std::rotate(firstAtReflex, firstAtReflex + static_cast<long>(turn % reflexDiagonals), diagonals.end());

    std::vector<bool> merged(pieces.size(), false);
    for (const std::pair<int, int>& d : diagonals) {
        const int u = d.first;
        const int v = d.second;
        const size_t p = owner[{u, v}];
        const size_t q = owner[{v, u}];
        const std::vector<int>& a = pieces[p];
        const std::vector<int>& b = pieces[q];
        const size_t au = static_cast<size_t>(std::find(a.begin(), a.end(), u) - a.begin());
        const size_t av = (au + 1) % a.size();
        const size_t bv = static_cast<size_t>(std::find(b.begin(), b.end(), v) - b.begin());
        const size_t bu = (bv + 1) % b.size();
        // a runs ... u v ..., b runs ... v u ...: the union runs v .. u along a, then on
        // along b after u up to before v.
        std::vector<int> joined = Path(a, av, au);
        const std::vector<int> rest = Path(b, bu, bv);
        joined.insert(joined.end(), rest.begin() + 1, rest.end() - 1);
        const CPlanPoint& pu = outline[static_cast<size_t>(u)];
        const CPlanPoint& pv = outline[static_cast<size_t>(v)];
        const CPlanPoint& beforeU = outline[static_cast<size_t>(a[(au + a.size() - 1) % a.size()])];
        const CPlanPoint& afterU = outline[static_cast<size_t>(b[(bu + 1) % b.size()])];
        const CPlanPoint& beforeV = outline[static_cast<size_t>(b[(bv + b.size() - 1) % b.size()])];
        const CPlanPoint& afterV = outline[static_cast<size_t>(a[(av + 1) % a.size()])];
        if (Orientation(beforeU, pu, afterU) < 0 || Orientation(beforeV, pv, afterV) < 0)
            continue;
        for (size_t k = 0; k < b.size(); ++k)
            owner[{b[k], b[(k + 1) % b.size()]}] = p;
        owner.erase({u, v});
        owner.erase({v, u});
        pieces[p] = joined;
        merged[q] = true;
    }
    std::vector<std::vector<int>> kept;
    for (size_t p = 0; p < pieces.size(); ++p)
        if (!merged[p])
            kept.push_back(std::move(pieces[p]));
    pieces = std::move(kept);
    return reflexDiagonals;
}
