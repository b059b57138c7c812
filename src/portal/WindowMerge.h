#pragma once

#include "math/Vector.h"

// Window polygons: convex, planar, at most kMaxClipPoints points, in the plane of the
// portal they lie in.

// Twice the area of the window polygon (any orientation), 0 for fewer than three points.
float WindowDoubleArea(const CVector* points, int count);

// True when the window has no area worth looking through: twice its area is at most a
// small fraction of its squared extent (a point, a segment, or a sliver of rounding).
bool IsZeroAreaWindow(const CVector* points, int count);

// Two windows a and b in one plane with unit normal planeNormal: when their union is
// convex (up to rounding), writes its outline, at most kMaxClipPoints points, into out
// and returns true. Returns false (out unchanged) when the union is not convex or does
// not fit.
bool MergeWindows(const CVector* a, int aCount, const CVector* b, int bCount, const CVector& planeNormal, CVector* out,
                  int& outCount);

// Writes the plane normals (not normalised, pointing inwards) of the view volume from eye
// through the window, one per window edge of non-zero length whose plane is not almost one
// already written (a corner straight but for rounding), and returns their count (at most
// count). The volume holds the cone over the window.
int WindowConePlanes(const CVector& eye, const CVector* window, int count, CVector* planes);
