#pragma once

// Tolerances of the ray and swept-sphere queries on polygons, edges and points.

// Smallest |normal . displacement| for which a sphere sweep tests a polygon's face and
// edges; below it the sphere moves parallel to the plane and is taken never to touch.
constexpr float kMinSweepNormalDot = 0.00001f;
// Smallest |normal . direction| for which a ray can meet a polygon's plane.
constexpr float kMinRayNormalDot = 1e-7f;
// Smallest squared displacement for which a sphere sweep against a point is solved.
constexpr float kMinPointSweepLengthSquared = 1e-11f;
// Sphere contacts are accepted down to the fraction -kSphereContactSlack x radius
// (exclusive), so a sphere that already penetrates by a hair still counts as touching.
constexpr float kSphereContactSlack = 0.001f;
// Largest fraction accepted for a sphere contact (inclusive): the end of the motion.
constexpr float kSphereContactMaxFraction = 1.0f;
// Stands for "no root within the motion" in the point sweep; callers pass fractions of
// at most this value, so it is never accepted.
constexpr float kNoRootFraction = 100.0f;
