#include "portal/WindowMerge.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "portal/PolygonClipping.h"
#include "portal/PortalTolerances.h"
#include "portal/WindowJoin.h"

namespace {

struct Point2 {
    double u, v;
    int source;  // index of the window point it was made from (the first window's first)
};

double Cross2(const Point2& o, const Point2& a, const Point2& b)
{
    return (a.u - o.u) * (b.v - o.v) - (a.v - o.v) * (b.u - o.u);
}

double SignedDoubleArea(const Point2* p, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const Point2& a = p[i];
        const Point2& b = p[i + 1 < count ? i + 1 : 0];
        sum += a.u * b.v - a.v * b.u;
    }
    return sum;
}

// Convex hull (monotone chain, counter-clockwise, collinear points dropped) of points,
// which it sorts; returns its point count, hull holds up to twice the input.
int ConvexHull(Point2* points, int count, Point2* hull)
{
    std::sort(points, points + count,
              [](const Point2& a, const Point2& b) { return a.u < b.u || (a.u == b.u && a.v < b.v); });
    int k = 0;
    for (int i = 0; i < count; ++i) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 0.0)
            --k;
        hull[k++] = points[i];
    }
    for (int i = count - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 0.0)
            --k;
        hull[k++] = points[i];
    }
    return k > 1 ? k - 1 : k;
}

// One of the two windows in 2D: count points from first in the merge's point array,
// orientation +1 when they run counter-clockwise, -1 otherwise.
struct Window2 {
    const Point2* points;
    int first;
    int count;
    double orientation;
};

// Shrinks [low, high] to the part of the segment from p to q (at parameter 0 and 1) that
// lies inside window w grown by slack. Returns false when nothing is left.
bool SegmentInside(const Window2& w, const Point2& p, const Point2& q, double slack, double& low, double& high)
{
    for (int i = 0; i < w.count && low <= high; ++i) {
        const Point2& a = w.points[i];
        const Point2& b = w.points[i + 1 < w.count ? i + 1 : 0];
        const double du = b.u - a.u, dv = b.v - a.v;
        const double length = std::sqrt(du * du + dv * dv);
        if (!(length > 0.0))
            continue;
        // Signed distances of p and q from the edge's line, inside positive, plus slack.
        const double fp = w.orientation * (du * (p.v - a.v) - dv * (p.u - a.u)) / length + slack;
        const double fq = w.orientation * (du * (q.v - a.v) - dv * (q.u - a.u)) / length + slack;
        if (fp < 0.0 && fq < 0.0)
            return false;
        if (fp < 0.0)
            low = std::max(low, fp / (fp - fq));
        else if (fq < 0.0)
            high = std::min(high, fp / (fp - fq));
    }
    return low <= high;
}

// True when the segment from p to q lies inside the union of the windows, each grown by
// slack.
bool SegmentCovered(const Window2& a, const Window2& b, const Point2& p, const Point2& q, double slack)
{
    double aLow = 0.0, aHigh = 1.0, bLow = 0.0, bHigh = 1.0;
    const bool inA = SegmentInside(a, p, q, slack, aLow, aHigh);
    const bool inB = SegmentInside(b, p, q, slack, bLow, bHigh);
    if (!inA && !inB)
        return false;
    if (!inA)
        return bLow <= 0.0 && bHigh >= 1.0;
    if (!inB)
        return aLow <= 0.0 && aHigh >= 1.0;
    // Two pieces: together from 0 to 1 without a gap.
    const double firstLow = std::min(aLow, bLow);
    const double firstHigh = aLow <= bLow ? aHigh : bHigh;
    const double secondLow = aLow <= bLow ? bLow : aLow;
    return firstLow <= 0.0 && secondLow <= firstHigh && std::max(aHigh, bHigh) >= 1.0;
}

// The neighbours of window point s in the merge's point array.
int After(const Window2& w, int s) { return s + 1 < w.first + w.count ? s + 1 : w.first; }
int Before(const Window2& w, int s) { return s > w.first ? s - 1 : w.first + w.count - 1; }

// A hull edge from p (a point of window wp) to q (of the other window, wq) usually runs
// along an edge of one or both: the edge of wp that leaves p towards q, the edge of wq that
// reaches q from p's side, each within slack of the line. When they cover it from p to q,
// returns true with plane the index of the plane of the one that covers more.
bool BridgeAlongEdges(const Point2* all, const Window2& wp, const Window2& wq, const Point2& p, const Point2& q,
                      double slack, int& plane)
{
    const double du = q.u - p.u, dv = q.v - p.v;
    const double squared = du * du + dv * dv;
    if (!(squared > 0.0))
        return false;
    const double offLimit = slack * slack * squared;
    // Parameter along the bridge of point r, and whether it lies within slack of it.
    const auto along = [&](const Point2& r, double& t) {
        const double ru = r.u - p.u, rv = r.v - p.v;
        const double off = du * rv - dv * ru;
        t = (du * ru + dv * rv) / squared;
        return off * off <= offLimit;
    };
    double reach = 0.0;  // how far wp's edge from p goes along the bridge
    int reachEdge = -1;
    for (const int n : {After(wp, p.source), Before(wp, p.source)}) {
        double t = 0.0;
        if (along(all[n], t) && t > reach) {
            reach = t;
            reachEdge = n == After(wp, p.source) ? p.source : n;
        }
    }
    double start = 1.0;  // where wq's edge into q starts along the bridge
    int startEdge = -1;
    for (const int n : {After(wq, q.source), Before(wq, q.source)}) {
        double t = 0.0;
        if (along(all[n], t) && t < start) {
            start = t;
            startEdge = n == After(wq, q.source) ? q.source : n;
        }
    }
    if (reachEdge == -1 && startEdge == -1)
        return false;
    if (reach < start - slack / std::sqrt(squared))
        return false;
    plane = startEdge == -1 || (reachEdge != -1 && reach >= 1.0 - start) ? reachEdge : startEdge;
    return true;
}

// True when p and q lie within limit times the length of m of the plane through the origin
// with normal m; miss is how far the farther lies, in those units, squared.
bool PlaneHolds(const CVector& m, const CVector& p, const CVector& q, float limit, float& miss)
{
    const float dp = p.Dot(m);
    const float dq = q.Dot(m);
    const float d = std::max(dp * dp, dq * dq);
    const float length = m.LengthSquared();
    miss = length > 0.0f ? d / length : FLT_MAX;
    return length > 0.0f && d <= limit * limit * length;
}

// True when no point of the union lies outside the plane through the origin with normal m
// by more than tolerance times its length.
bool HoldsUnion(const CVector& m, const CVector* const* points, const Point2* hull, int hullCount, float tolerance)
{
    const float limit = tolerance * tolerance * m.LengthSquared();
    for (int i = 0; i < hullCount; ++i) {
        const float d = points[hull[i].source]->Dot(m);
        if (d < 0.0f && d * d > limit)
            return false;
    }
    return true;
}

// The edge plane of the windows (window points and planes of both windows, count in all)
// that holds the union's edge from source ps to source qs within limit, nearest first,
// and keeps the whole union inside: first of the edges at either end, then of every
// edge; -1 when none does.
int EdgePlaneOf(const CVector* const* planes, const CVector* const* points, int aCount, int count, const Point2* hull,
                int hullCount, int ps, int qs, float limit, float tolerance)
{
    const auto before = [aCount, count](int s) {
        const int first = s < aCount ? 0 : aCount;
        const int end = s < aCount ? aCount : count;
        return s > first ? s - 1 : end - 1;
    };
    const CVector& p = *points[ps];
    const CVector& q = *points[qs];
    int best = -1;
    float bestMiss = FLT_MAX;
    for (int k : {ps, before(ps), qs, before(qs)}) {
        float miss = 0.0f;
        if (PlaneHolds(*planes[k], p, q, limit, miss) && miss < bestMiss) {
            best = k;
            bestMiss = miss;
        }
    }
    if (best != -1 && HoldsUnion(*planes[best], points, hull, hullCount, tolerance))
        return best;
    best = -1;
    bestMiss = FLT_MAX;
    for (int k = 0; k < count; ++k) {
        float miss = 0.0f;
        if (PlaneHolds(*planes[k], p, q, limit, miss) && miss < bestMiss &&
            HoldsUnion(*planes[k], points, hull, hullCount, tolerance)) {
            best = k;
            bestMiss = miss;
        }
    }
    return best;
}

} // namespace

CPlaneAxes::CPlaneAxes(const CVector& n)
{
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    const CVector other = ax <= ay && ax <= az ? CVector(1, 0, 0) : (ay <= az ? CVector(0, 1, 0) : CVector(0, 0, 1));
    m_u = n.Cross(other);
    m_u.Normalize();
    m_v = n.Cross(m_u);
    m_v.Normalize();
}

float WindowDoubleArea(const CVector* points, int count)
{
    if (count < 3)
        return 0.0f;
    CVector sum(0, 0, 0);
    for (int i = 1; i + 1 < count; ++i)
        sum = sum.Add(points[i].Subtract(points[0]).Cross(points[i + 1].Subtract(points[0])));
    return std::sqrt(sum.LengthSquared());
}

bool IsZeroAreaWindow(const CVector* points, int count)
{
    if (count < 3)
        return true;
    float extent = 0.0f;
    for (int i = 1; i < count; ++i)
        extent = std::max(extent, points[i].Subtract(points[0]).LengthSquared());
    return WindowDoubleArea(points, count) <= kZeroAreaFraction * extent;
}

bool MergeWindows(const CWindowEdges& a, const CWindowEdges& b, const CPlaneAxes& axes, float roundingScale,
                  CVector* out, CVector* outPlanes, int& outCount)
{
    const int aCount = a.count;
    const int bCount = b.count;
    const int count = aCount + bCount;
    if (aCount < 3 || bCount < 3 || aCount > kMaxClipPoints || bCount > kMaxClipPoints)
        return false;
    int joined = 0;
    if (JoinAlongSharedEdge(a.points, a.planes, aCount, b.points, b.planes, bCount,
                            [&](const CVector& corner, const CVector& plane) {
                                out[joined] = corner;
                                outPlanes[joined] = plane;
                                ++joined;
                            })) {
        outCount = joined;
        return true;
    }
    Point2 all[2 * kMaxClipPoints], sorted[2 * kMaxClipPoints], hull[4 * kMaxClipPoints];
    const CVector* points[2 * kMaxClipPoints];
    const CVector* planes[2 * kMaxClipPoints];
    for (int i = 0; i < aCount; ++i) {
        all[i] = Point2{axes.U(a.points[i]), axes.V(a.points[i]), i};
        points[i] = &a.points[i];
        planes[i] = &a.planes[i];
    }
    for (int i = 0; i < bCount; ++i) {
        all[aCount + i] = Point2{axes.U(b.points[i]), axes.V(b.points[i]), aCount + i};
        points[aCount + i] = &b.points[i];
        planes[aCount + i] = &b.planes[i];
    }
    const Window2 wa{all, 0, aCount, SignedDoubleArea(all, aCount) < 0.0 ? -1.0 : 1.0};
    const Window2 wb{all + aCount, aCount, bCount, SignedDoubleArea(all + aCount, bCount) < 0.0 ? -1.0 : 1.0};
    std::copy(all, all + count, sorted);
    const int hullCount = ConvexHull(sorted, count, hull);
    if (hullCount < 3 || hullCount > kMaxClipPoints)
        return false;
    const double slack = kMergeRoundingSteps * FLT_EPSILON * double(roundingScale);
    float longest = 0.0f;
    for (int i = 0; i < hullCount; ++i)
        longest = std::max(
            longest, points[hull[i].source]->Subtract(*points[hull[i + 1 < hullCount ? i + 1 : 0].source]).LengthSquared());
    const float rounding = kEdgePlaneRounding * roundingScale;
    const float tolerance = kEdgePlaneFit * std::sqrt(longest) + rounding;
    // The union is convex when it holds every edge of the hull: an edge of either window
    // keeps that edge's plane; any other edge bridges the windows and runs along edges of
    // both, whose plane it takes.
    int edgePlanes[kMaxClipPoints];
    for (int i = 0; i < hullCount; ++i) {
        const Point2& p = hull[i];
        const Point2& q = hull[i + 1 < hullCount ? i + 1 : 0];
        const Window2& w = p.source < aCount ? wa : wb;
        const int last = w.first + w.count - 1;
        const int after = p.source < last ? p.source + 1 : w.first;
        const int before = p.source > w.first ? p.source - 1 : last;
        if (q.source == after) {
            edgePlanes[i] = p.source;
            continue;
        }
        if (q.source == before) {
            edgePlanes[i] = before;
            continue;
        }
        const Window2& other = q.source < aCount ? wa : wb;
        int plane = -1;
        if (&other != &w && BridgeAlongEdges(all, w, other, p, q, slack, plane) &&
            HoldsUnion(*planes[plane], points, hull, hullCount, tolerance)) {
            edgePlanes[i] = plane;
            continue;
        }
        if (!SegmentCovered(wa, wb, p, q, slack))
            return false;
        const float limit =
            kEdgePlaneFit * std::sqrt(points[q.source]->Subtract(*points[p.source]).LengthSquared()) + rounding;
        edgePlanes[i] = EdgePlaneOf(planes, points, aCount, count, hull, hullCount, p.source, q.source, limit, tolerance);
        if (edgePlanes[i] == -1)
            return false;
    }
    for (int i = 0; i < hullCount; ++i) {
        out[i] = *points[hull[i].source];
        outPlanes[i] = *planes[edgePlanes[i]];
    }
    outCount = hullCount;
    return true;
}
