#pragma once

#include "math/Vector.h"
#include "portal/PolygonClipping.h"

// Window polygons: convex, planar, at most kMaxClipPoints points, in the plane of the
// portal they lie in.

// Twice the area of the window polygon (any orientation), 0 for fewer than three points.
float WindowDoubleArea(const CVector* points, int count);

// True when the window has no area worth looking through: twice its area is at most a
// small fraction of its squared extent (a point, a segment, or a sliver of rounding).
bool IsZeroAreaWindow(const CVector* points, int count);

// Coordinates within the planes of one unit normal: two unit axes perpendicular to it.
class CPlaneAxes {
public:
    CPlaneAxes() : m_u(1, 0, 0), m_v(0, 1, 0) {}
    explicit CPlaneAxes(const CVector& unitNormal);

    float U(const CVector& p) const { return p.Dot(m_u); }
    float V(const CVector& p) const { return p.Dot(m_v); }

private:
    CVector m_u, m_v;
};

// A window with a plane through the eye for each of its edges: planes[i] (not normalised,
// pointing inwards) holds the edge from points[i] to the next point.
struct CWindowEdges {
    const CVector* points;
    const CVector* planes;
    int count;
};

// Two windows a and b in one plane with the normal of axes, their points relative to the
// eye: when their union is convex (up to the rounding of coordinates of size
// roundingScale), writes its outline, at most kMaxClipPoints points taken from a and b,
// into out, the plane of each of its edges (the plane of the edge of a or b it runs along)
// into outPlanes, and returns true. Returns false (out unchanged) when the union is not
// convex or does not fit.
bool MergeWindows(const CWindowEdges& a, const CWindowEdges& b, const CPlaneAxes& axes, float roundingScale,
                  CVector* out, CVector* outPlanes, int& outCount);
