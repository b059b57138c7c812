#pragma once

class CIndexList;
class CPolygon;
class CPolygonTree;
class CVector;
class CVertex;

// A sphere of radius moving from centre by displacement against the enabled polygons
// (faces, then edges, in array order), and only when none of them is touched against
// points: with vertexList null every one of the vertexCount vertices, otherwise the
// vertices whose indices the list holds (in list order; negative indices, and with a
// positive vertexCount indices not below it, are skipped). On a contact strictly below
// fraction, lowers fraction and writes contactNormal and hitPolygon (null for a point);
// the earliest contact ends in the outputs, an earlier polygon winning a tie.
//
// With a tree built over these same arrays and vertex pass (CMesh::tree, CSector::tree),
// only the polygons and points near the sphere's path are tested, in the same order, so
// the results are those of testing everything; without one, or with one built over other
// arrays, everything is tested.
bool SweepSphereAgainstMesh(const CPolygon* polygons, int polygonCount, const CVertex* vertices, int vertexCount,
                            const CVector& centre, const CVector& displacement, float radius, float& fraction,
                            CVector& contactNormal, CPolygon*& hitPolygon, const CIndexList* vertexList,
                            const CPolygonTree* tree = nullptr);

// The ray origin + direction x t, t >= 0, against the front faces of the enabled
// polygons. On a hit strictly below fraction, lowers fraction and writes hitPoint and
// hitPolygon; the nearest hit ends in the outputs, an earlier polygon winning a tie. A
// tree narrows the polygons tested as for SweepSphereAgainstMesh, nearest first, once
// there are enough polygons for it to pay.
bool IntersectRayWithMesh(const CPolygon* polygons, int polygonCount, const CVertex* vertices,
                          const CVector& origin, const CVector& direction, float& fraction, CVector& hitPoint,
                          CPolygon*& hitPolygon, const CPolygonTree* tree = nullptr);
