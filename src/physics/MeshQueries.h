#pragma once

class CIndexList;
class CPolygon;
class CVector;
class CVertex;

// A sphere of radius moving from centre by displacement against the enabled polygons
// (faces, then edges, in array order), and only when none of them is touched against
// points: with vertexList null every one of the vertexCount vertices, otherwise the
// vertices whose indices the list holds (in list order; negative indices, and with a
// positive vertexCount indices not below it, are skipped). On a contact strictly below
// fraction, lowers fraction and writes contactNormal and hitPolygon (null for a point);
// the earliest contact ends in the outputs, an earlier polygon winning a tie.
bool SweepSphereAgainstMesh(const CPolygon* polygons, int polygonCount, const CVertex* vertices, int vertexCount,
                            const CVector& centre, const CVector& displacement, float radius, float& fraction,
                            CVector& contactNormal, CPolygon*& hitPolygon, const CIndexList* vertexList);

// The ray origin + direction x t, t >= 0, against the front faces of the enabled
// polygons. On a hit strictly below fraction, lowers fraction and writes hitPoint and
// hitPolygon; the nearest hit ends in the outputs.
bool IntersectRayWithMesh(const CPolygon* polygons, int polygonCount, const CVertex* vertices,
                          const CVector& origin, const CVector& direction, float& fraction, CVector& hitPoint,
                          CPolygon*& hitPolygon);
