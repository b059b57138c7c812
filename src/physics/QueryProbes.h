#pragma once

class CSegmentProbe;
class CVector;

// The segment probes with which the mesh queries search a CPolygonTree. Each covers every
// position the query's own arithmetic can accept a contact at, with margins for its
// rounding. They return false, writing nothing, when the query's values are not finite or
// too large for those margins to be sure; the query then tests every polygon.

// A sphere of radius moving from centre by displacement, contacts below fraction.
bool MakeSweepProbe(const CVector& centre, const CVector& displacement, float radius, float fraction,
                    CSegmentProbe& probe);
// The ray origin + direction x t, hits at t >= 0 below fraction.
bool MakeRayProbe(const CVector& origin, const CVector& direction, float fraction, CSegmentProbe& probe);
