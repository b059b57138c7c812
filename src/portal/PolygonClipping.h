#pragma once

#include "math/Vector.h"

// Capacity, in points, of every buffer a portal polygon is clipped into.
constexpr int kMaxClipPoints = 64;

// One Sutherland-Hodgman step: out = the part of the convex polygon in[0 .. inCount-1]
// on the side d(P) = (P - eye) . m >= -0.0001 of the plane through eye with normal m.
// out holds kMaxClipPoints points. An edge from a point kept only by that tolerance (behind
// the plane) to a point outside leaves or enters the part at the kept point. The clip
// fails (outCount 0, result false) when an edge crossing is degenerate (the edge nearly
// parallel to the plane, or its crossing parameter outside [-0.001, 1.001]), when inCount
// is not in 1 .. kMaxClipPoints, or when the result would not fit into out. Returns
// outCount != 0.
bool ClipPolygonToPlane(const CVector* in, int inCount, CVector* out, int& outCount, const CVector& eye,
                        const CVector& m);

// Clips the convex polygon in[0 .. inCount-1] by each of planeCount planes through eye in
// turn, as ClipPolygonToPlane does, labelling each output edge: outLabels[i] names the
// edge from point i to the next, k >= 0 when it runs along the input edge from in[k] to
// in[k + 1] (the last closing the polygon), -1 - j when it runs along plane j. Returns the
// clipped polygon, outCount points: in itself, outLabels not written, when every plane
// keeps every point (each edge k is then in's edge k), else out. scratch (with
// scratchLabels) is a second buffer of kMaxClipPoints points the steps alternate with.
// Returns null (outCount 0) when a step fails or inCount is not in 1 .. kMaxClipPoints.
const CVector* ClipLabelledPolygonToPlanes(const CVector* in, int inCount, const CVector& eye, const CVector* planes,
                                           int planeCount, CVector* out, CVector* scratch, int* outLabels,
                                           int* scratchLabels, int& outCount);
