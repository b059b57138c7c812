#include "portal/WindowMerge.h"

#include <algorithm>
#include <cmath>

#include "portal/PolygonClipping.h"

namespace {

// Twice the area below this fraction of the squared extent counts as no area.
constexpr float kZeroAreaFraction = 1e-5f;
// The hull of two windows may exceed their union by its perimeter times this fraction of
// the largest coordinate and still count as their union: corners computed along one
// plane by different clips lie off it by about a unit in the last place of their
// coordinates. A gap wider than that is real and keeps the windows apart.
constexpr double kMergeRounding = 1.2e-7;
// Cone planes whose normals are closer than this angle (radians) count as one: the outline
// of merged windows can keep a corner that is straight but for rounding, and clipping with
// both planes of such a corner meets an edge lying almost in the second plane, which fails
// the clip and hides the whole portal.
constexpr float kSamePlaneAngle = 1e-3f;

struct Point2 {
    double u, v;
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

// Coordinates in the plane: two unit axes perpendicular to the normal.
class CPlaneAxes {
public:
    explicit CPlaneAxes(const CVector& n)
    {
        const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        const CVector other = ax <= ay && ax <= az ? CVector(1, 0, 0) : (ay <= az ? CVector(0, 1, 0) : CVector(0, 0, 1));
        m_u = n.Cross(other);
        m_u.Normalize();
        m_v = n.Cross(m_u);
        m_v.Normalize();
        m_n = n;
    }
    Point2 To2(const CVector& p) const { return Point2{p.Dot(m_u), p.Dot(m_v)}; }
    // Back into the plane through origin: the component along the normal is taken from
    // the plane's offset.
    CVector To3(const Point2& p, float offset) const
    {
        return m_u.Scale(float(p.u)).Add(m_v.Scale(float(p.v))).Add(m_n.Scale(offset));
    }

private:
    CVector m_u, m_v, m_n;
};

// The part of convex polygon in on the left of the directed line a -> b.
int ClipLeftOf(const Point2* in, int count, const Point2& a, const Point2& b, Point2* out)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const Point2& p = in[i];
        const Point2& q = in[i + 1 < count ? i + 1 : 0];
        const double dp = Cross2(a, b, p);
        const double dq = Cross2(a, b, q);
        if (dp >= 0.0)
            out[n++] = p;
        if ((dp >= 0.0) != (dq >= 0.0)) {
            const double t = dp / (dp - dq);
            out[n++] = Point2{p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t};
        }
    }
    return n;
}

// Twice the area of the intersection of two convex polygons, both counter-clockwise.
double IntersectionDoubleArea(const Point2* a, int aCount, const Point2* b, int bCount)
{
    Point2 buffers[2][4 * kMaxClipPoints];
    int count = aCount;
    std::copy(a, a + aCount, buffers[0]);
    int from = 0;
    for (int i = 0; i < bCount && count > 0; ++i) {
        count = ClipLeftOf(buffers[from], count, b[i], b[i + 1 < bCount ? i + 1 : 0], buffers[1 - from]);
        from = 1 - from;
    }
    return count >= 3 ? SignedDoubleArea(buffers[from], count) : 0.0;
}

void MakeCounterClockwise(Point2* p, int count)
{
    if (SignedDoubleArea(p, count) < 0.0)
        std::reverse(p, p + count);
}

// Convex hull (monotone chain, counter-clockwise, collinear points dropped) of points;
// returns its point count, hull holds up to twice the input.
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

// True when n leans less than kSamePlaneAngle from one of planes (none normalised).
bool HasSamePlane(const CVector& n, const CVector* planes, int count)
{
    CVector a = n;
    a.Normalize();
    for (int i = 0; i < count; ++i) {
        CVector b = planes[i];
        b.Normalize();
        if (a.Dot(b) > 0.0f && a.Cross(b).LengthSquared() <= kSamePlaneAngle * kSamePlaneAngle)
            return true;
    }
    return false;
}

} // namespace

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

bool MergeWindows(const CVector* a, int aCount, const CVector* b, int bCount, const CVector& planeNormal, CVector* out,
                  int& outCount)
{
    if (aCount < 3 || bCount < 3 || aCount > kMaxClipPoints || bCount > kMaxClipPoints)
        return false;
    const CPlaneAxes axes(planeNormal);
    Point2 pa[kMaxClipPoints], pb[kMaxClipPoints], all[2 * kMaxClipPoints], hull[4 * kMaxClipPoints];
    for (int i = 0; i < aCount; ++i)
        all[i] = pa[i] = axes.To2(a[i]);
    for (int i = 0; i < bCount; ++i)
        all[aCount + i] = pb[i] = axes.To2(b[i]);
    MakeCounterClockwise(pa, aCount);
    MakeCounterClockwise(pb, bCount);
    const int hullCount = ConvexHull(all, aCount + bCount, hull);
    if (hullCount < 3 || hullCount > kMaxClipPoints)
        return false;
    const double hullArea = SignedDoubleArea(hull, hullCount);
    const double unionArea = SignedDoubleArea(pa, aCount) + SignedDoubleArea(pb, bCount) -
                             IntersectionDoubleArea(pa, aCount, pb, bCount);
    double perimeter = 0.0;
    for (int i = 0; i < hullCount; ++i) {
        const Point2& p = hull[i];
        const Point2& q = hull[i + 1 < hullCount ? i + 1 : 0];
        perimeter += std::sqrt((q.u - p.u) * (q.u - p.u) + (q.v - p.v) * (q.v - p.v));
    }
    float largest = 0.0f;
    for (int i = 0; i < aCount; ++i)
        largest = std::max({largest, std::fabs(a[i].x), std::fabs(a[i].y), std::fabs(a[i].z)});
    for (int i = 0; i < bCount; ++i)
        largest = std::max({largest, std::fabs(b[i].x), std::fabs(b[i].y), std::fabs(b[i].z)});
    // Areas are doubled: so is the slack.
    if (hullArea - unionArea > 2.0 * kMergeRounding * double(largest) * perimeter)
        return false;
    const float offset = a[0].Dot(planeNormal);
    for (int i = 0; i < hullCount; ++i)
        out[i] = axes.To3(hull[i], offset);
    outCount = hullCount;
    return true;
}

int WindowConePlanes(const CVector& eye, const CVector* window, int count, CVector* planes)
{
    if (count < 3)
        return 0;
    CVector centre(0, 0, 0);
    for (int i = 0; i < count; ++i)
        centre = centre.Add(window[i]);
    centre = centre.Scale(1.0f / float(count)).Subtract(eye);
    int planeCount = 0;
    for (int i = 0; i < count; ++i) {
        const CVector& a = window[i];
        const CVector edge = window[i + 1 < count ? i + 1 : 0].Subtract(a);
        CVector n = a.Subtract(eye).Cross(edge);
        if (n.LengthSquared() <= 0.0f)
            continue;
        if (n.Dot(centre) < 0.0f)
            n = n.Scale(-1.0f);
        // Leaving a plane out only widens the volume.
        if (HasSamePlane(n, planes, planeCount))
            continue;
        planes[planeCount++] = n;
    }
    return planeCount;
}
