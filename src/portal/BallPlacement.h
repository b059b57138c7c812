#pragma once

#include "math/Vector.h"

class CPortalMap;

// Where a ball of the given radius may be put in a portal map without starting inside a
// surface (a sphere sweep ignores a surface the ball already overlaps).

// point pushed along the normal of every enabled polygon that it lies in front of and
// within radius of (of the polygon's nearest point), until it is radius in front of the
// plane of each: a sphere sweep ignores a polygon whose plane the ball starts within
// radius of. A few passes, so where surfaces close in tighter than the ball it ends
// where the last pass puts it.
CVector ClearOfSurfaces(const CPortalMap& map, const CVector& point, float radius);

// The centre of a ball thrown from eye along direction to eye + direction x distance,
// started clear of the surfaces round the eye and stopped short of what is in the way:
// no further than the first surface the ray meets minus the radius, nor than where the
// ball swept along the way first touches a surface.
CVector ThrownBallCentre(const CPortalMap& map, const CVector& eye, const CVector& direction, float distance,
                         float radius);
