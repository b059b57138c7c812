#pragma once

// Tolerances of the portal engine's geometry: clipping portals to view volumes, building
// the volumes through their windows, merging windows on the screen, the traversal's tests
// of views and eyes, and the pixels a mirror window covers.

// --- clipping a polygon to a plane through the eye (ClipPolygonToPlane) ---
// A point this far behind the plane still counts as inside.
constexpr float kClipInsideTolerance = -0.0001f;
// Edges whose direction has less than this component along the normal do not cross.
constexpr float kClipParallelTolerance = 0.00001f;
// Slack on the crossing parameter beyond the ends of the edge.
constexpr float kClipCrossingSlack = 0.001f;

// --- an edge against a view volume (PlaneRange.h, BuildFrustum, BuildWindowVolume) ---
// Edges whose direction has less than this component along a plane do not cross it.
constexpr float kEdgeParallelTolerance = 0.001f;
// Slack on an edge's crossing parameter beyond its ends.
constexpr float kEdgeCrossingSlack = 0.001f;
// A crossing point this far outside another plane still counts as inside it.
constexpr float kCrossingInsideTolerance = -0.001f;

// --- portal planes and window volumes ---
// Smallest squared length of a corner cross product that defines a portal's plane.
constexpr float kMinPlaneCrossSquared = 1e-05f;
// A window point lies on a plane through the eye when its distance from it is within this
// fraction of the size of its coordinates and the eye's: clipped points carry the rounding
// of their coordinates, however near the eye they are.
constexpr float kOnPlaneFraction = 1e-4f;

// --- windows on the screen (WindowMerge, WindowJoin) ---
// Twice the area below this fraction of the squared extent counts as no area.
constexpr float kZeroAreaFraction = 1e-5f;
// The union of two windows may leave a gap this many rounding steps of the coordinates
// wide and still count as convex: corners computed along one plane by different clips lie
// off it by about a unit in the last place of their coordinates. A gap wider than that is
// real and keeps the windows apart.
constexpr double kMergeRoundingSteps = 4.0;
// Cone planes whose normals are closer than this angle (radians) count as one: the outline
// of merged windows can keep a corner that is straight but for rounding, and clipping with
// both planes of such a corner meets an edge lying almost in the second plane, which fails
// the clip and hides the whole portal.
constexpr float kSamePlaneAngle = 1e-3f;
// An edge plane of either window stands for an edge of their union when both ends lie
// within this fraction of the edge's length of it, plus the rounding of their coordinates.
constexpr float kEdgePlaneFit = 1e-3f;
constexpr float kEdgePlaneRounding = 1e-5f;
// Two windows joined along an edge turn inwards at its ends when the corner after each
// lies inside the plane of the edge before by this fraction of their lengths; a corner
// straighter than that is left to the general merge, which drops it.
constexpr float kJoinFraction = 1e-5f;

// --- the traversal ---
// A window point counts as inside a walked view's plane down to this fraction of the size
// of its coordinates and the eye's, times the plane normal's length (the points carry the
// rounding of their coordinates).
constexpr float kInsideWalkedFraction = 1e-5f;
// A window goes on the screen only when each of its points lies at least this cosine off
// the plane through the eye across the screen axis; a window beside or behind the eye
// would be stretched without bound.
constexpr float kMinScreenCosine = 0.05f;
// An eye in a portal's plane lies within its outline when it is this fraction of the size
// of the coordinates, times an edge's length, off the inner side of no edge: an eye on an
// edge looks through the portal too.
constexpr float kWithinOutlineFraction = 1e-5f;

// --- the mirror pass (PortalMirror) ---
// The reflected camera sits this far off the mirror plane, on its own side: nearer the
// mirror than the reflected eye the traversal walks with, by twice as much.
constexpr float kReflectedCameraOffset = 0.001f;

// --- the polygons a reflection draws (PortalTraversalFrame) ---
// A reflected sector's polygon is left out of its pass when all its corners lie outside
// one plane of the volume through the mirror's window by more than this fraction of their
// distance from the eye (about half a pixel at a focal length of 500 pixels), and by the
// reflected camera's offset from the walked eye besides (2 kReflectedCameraOffset, the most
// it moves a point across any plane through the eye): its fragments could not reach the
// window's pixels.
constexpr float kCullOutsideFraction = 1e-3f;

// --- the pixels of a mirror window (WindowPixels) ---
// A pixel centre this far outside a window's projected outline, in pixels, still counts as
// covered: the rasteriser snaps the corners to its sub-pixel grid and projects them in its
// own rounding.
constexpr float kCentreMargin = 1.0f / 64.0f;
