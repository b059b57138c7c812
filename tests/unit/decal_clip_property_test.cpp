#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "TestPolygon.h"

namespace {

constexpr float kPi = 3.14159265f;
// Distance (world units) by which an emitted point may lie outside an outline, and by
// which a turn of the piece may bend the wrong way.
constexpr double kInsideTolerance = 1e-3;
// Relative difference allowed between the piece's area and the reference clip's.
constexpr double kAreaTolerance = 1e-3;
// Overlaps smaller than this (square units) may legitimately give no piece.
constexpr double kNegligibleArea = 1e-3;
constexpr int kCases = 3000;

struct P2 {
    double x;
    double y;
};

double Cross(const P2& o, const P2& a, const P2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double Area(const std::vector<P2>& poly)
{
    double sum = 0.0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const P2& a = poly[i];
        const P2& b = poly[(i + 1) % poly.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return 0.5 * sum;
}

// Plain reference: the subject clipped by each edge of a counter-clockwise convex clip
// outline in turn.
std::vector<P2> ReferenceClip(std::vector<P2> subject, const std::vector<P2>& clip)
{
    for (size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
        const P2& a = clip[i];
        const P2& b = clip[(i + 1) % clip.size()];
        std::vector<P2> out;
        for (size_t k = 0; k < subject.size(); ++k) {
            const P2& p = subject[k];
            const P2& q = subject[(k + 1) % subject.size()];
            double dp = Cross(a, b, p);
            double dq = Cross(a, b, q);
            if (dp >= 0)
                out.push_back(p);
            if ((dp >= 0) != (dq >= 0)) {
                double t = dp / (dp - dq);
                out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            }
        }
        subject = out;
    }
    return subject;
}

// Signed distance of p from the line of edge a-b, positive inside a CCW outline.
double InsideDistance(const P2& a, const P2& b, const P2& p)
{
    return Cross(a, b, p) / std::hypot(b.x - a.x, b.y - a.y);
}

double Outside(const std::vector<P2>& poly, const P2& p)
{
    double worst = 0.0;
    for (size_t i = 0; i < poly.size(); ++i)
        worst = std::min(worst, InsideDistance(poly[i], poly[(i + 1) % poly.size()], p));
    return -worst;
}

// Convex counter-clockwise outline: corners on a rotated ellipse at sorted angles that
// keep a minimum gap.
std::vector<P2> RandomConvex(std::mt19937& rng, int corners, P2 centre, double size)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> angles;
    while (int(angles.size()) < corners) {
        angles.clear();
        for (int i = 0; i < corners; ++i)
            angles.push_back(unit(rng) * 2.0 * kPi);
        std::sort(angles.begin(), angles.end());
        for (int i = 0; i < corners; ++i) {
            double next = i + 1 < corners ? angles[i + 1] : angles[0] + 2.0 * kPi;
            if (next - angles[i] < 0.15)
                angles.clear();
        }
    }
    const double rx = size * (0.5 + unit(rng));
    const double ry = size * (0.5 + unit(rng));
    const double turn = unit(rng) * 2.0 * kPi;
    std::vector<P2> poly;
    for (double a : angles) {
        double x = rx * std::cos(a), y = ry * std::sin(a);
        poly.push_back({centre.x + x * std::cos(turn) - y * std::sin(turn),
                        centre.y + x * std::sin(turn) + y * std::cos(turn)});
    }
    return poly;
}

// The plane the outlines are placed in: origin plus x along e1, y along e2.
struct Plane {
    CVector origin;
    CVector e1;
    CVector e2;
    CVector To3(const P2& p) const
    {
        return origin.Add(e1.Scale(float(p.x))).Add(e2.Scale(float(p.y)));
    }
    P2 To2(const CVector& p) const
    {
        CVector d = p.Subtract(origin);
        return {d.Dot(e1), d.Dot(e2)};
    }
};

std::vector<CVector> To3(const Plane& plane, const std::vector<P2>& poly)
{
    std::vector<CVector> points;
    for (const P2& p : poly)
        points.push_back(plane.To3(p));
    return points;
}

TEST(DecalClipPropertyTest, PiecesLieInBothOutlinesAndAreConvex)
{
    std::mt19937 rng(20261221);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> targetCorners(3, 12);
    std::uniform_int_distribution<int> decalCorners(3, 6);
    const double s = 1.0 / std::sqrt(2.0);
    const Plane planes[2] = {
        {CVector(0, 0, 0), CVector(1, 0, 0), CVector(0, 1, 0)},
        {CVector(3, -2, 5), CVector(float(s), 0, float(s)), CVector(0, 1, 0)},
    };
    int pieces = 0;
    for (int c = 0; c < kCases; ++c) {
        SCOPED_TRACE(c);
        const Plane& plane = planes[c % 2];
        std::vector<P2> target = RandomConvex(rng, targetCorners(rng), {0, 0}, 5.0);
        P2 at{(unit(rng) - 0.5) * 16.0, (unit(rng) - 0.5) * 16.0};
        std::vector<P2> decal = RandomConvex(rng, decalCorners(rng), at, 0.5 + unit(rng) * 6.0);
        CTestPolygon targetPolygon(To3(plane, target));
        CTestPolygon decalPolygon(To3(plane, decal));

        CVector points[CPolygon::kMaxDecalPoints];
        int count = 0;
        const bool clipped = targetPolygon.polygon.ClipDecal(decalPolygon.polygon, decalPolygon.Vertices(),
                                                             targetPolygon.Vertices(), points, count);
        const double reference = Area(ReferenceClip(decal, target));
        if (!clipped) {
            EXPECT_EQ(count, 0);
            EXPECT_LT(reference, kNegligibleArea);
            continue;
        }
        ++pieces;
        std::vector<P2> piece;
        for (int k = 0; k < count; ++k) {
            piece.push_back(plane.To2(points[k]));
            CVector back = plane.To3(piece.back());
            EXPECT_LT(std::sqrt(back.Subtract(points[k]).LengthSquared()), kInsideTolerance) << "off the plane";
            EXPECT_LT(Outside(target, piece.back()), kInsideTolerance) << "point " << k << " outside the target";
            EXPECT_LT(Outside(decal, piece.back()), kInsideTolerance) << "point " << k << " outside the template";
        }
        // Convex: no turn bends clockwise (repeated points are skipped).
        std::vector<P2> distinct;
        for (const P2& p : piece)
            if (distinct.empty() || std::hypot(p.x - distinct.back().x, p.y - distinct.back().y) > kInsideTolerance)
                distinct.push_back(p);
        for (size_t k = 0; k < distinct.size() && distinct.size() >= 3; ++k) {
            const P2& a = distinct[k];
            const P2& b = distinct[(k + 1) % distinct.size()];
            const P2& d = distinct[(k + 2) % distinct.size()];
            EXPECT_GT(Cross(a, b, d) / std::max(1e-9, std::hypot(b.x - a.x, b.y - a.y)), -kInsideTolerance)
                << "turn at point " << (k + 1) % distinct.size();
        }
        EXPECT_NEAR(Area(piece), reference, kAreaTolerance * std::max(1.0, reference));
    }
    // The cases mix overlaps, containment both ways and misses.
    EXPECT_GT(pieces, kCases / 4);
    EXPECT_LT(pieces, kCases);
}

}  // namespace
