#pragma once

#include <vector>

#include "geometry/BoxTree.h"

class CIndexList;
class CPolygon;
class CVertex;

// Bounding-volume hierarchies over the polygons of a mesh or sector and over the points
// that a sphere sweep tests when no polygon is touched, so that a query visits only what
// its segment passes near. Polygon boxes are grown by a margin that covers the rounding
// of the queries' containment tests; a polygon whose shape does not bound those tests
// (degenerate, not convex, very sharp corners, non-finite or huge coordinates) has no
// box and is found by every search. Polygons with fewer than three corners, which no
// query can hit, are left out.
//
// Built from the planes and edges ComputePlane stored; rebuild after changing them. The
// searches write into storage the tree owns: they allocate nothing and are not
// reentrant.
class CPolygonTree {
public:
    CPolygonTree() {}
    CPolygonTree(const CPolygonTree&) = delete;
    CPolygonTree& operator=(const CPolygonTree&) = delete;

    // Replaces the tree by one over polygons[0..polygonCount) and the points of the
    // vertex pass of SweepSphereAgainstMesh with the same vertexCount and vertexList:
    // without a list the vertices 0..vertexCount-1, with one the listed vertex indices in
    // list order (negative ones, and with a positive vertexCount those not below it,
    // skipped).
    void Build(const CPolygon* polygons, int polygonCount, const CVertex* vertices, int vertexCount,
               const CIndexList* vertexList);
    // Forgets everything; Covers is then false for any arrays.
    void Clear();
    // True when the tree was built over exactly these polygon and vertex arrays.
    bool CoversPolygons(const CPolygon* polygons, int polygonCount, const CVertex* vertices) const;
    // CoversPolygons, and the tree's points are those of this vertex pass.
    bool Covers(const CPolygon* polygons, int polygonCount, const CVertex* vertices, int vertexCount,
                const CIndexList* vertexList) const;

    // Indices of the polygons that the probe may touch, ascending; returns their number.
    // The array stays valid until the next search.
    int FindPolygons(const CSegmentProbe& probe, const int*& polygonIndices) const;
    // Vertex indices of the points that the probe may touch, in the vertex pass's order.
    int FindPoints(const CSegmentProbe& probe, const int*& vertexIndices) const;
    // Calls visit(polygon index) for the polygons that the probe may touch: first those
    // without a box, then the others nearest first, skipping those the probe reaches only
    // beyond limit() (which the visits may lower). The records of a leaf's polygons are
    // fetched together before they are visited.
    template <class Visit, class Limit>
    void VisitPolygons(const CSegmentProbe& probe, Visit visit, Limit limit) const
    {
        for (int polygon : m_polygonSet.always)
            visit(polygon);
        m_polygonSet.tree.VisitInOrder(probe, visit, limit, [this](int polygon) { Prefetch(polygon); });
    }

private:
    // Asks the processor to fetch the parts of a polygon's record a query reads first.
    void Prefetch(int polygon) const;

    struct CItemSet {
        CBoxTree tree;             // over the items with a box
        std::vector<int> always;   // items without a box, ascending
        void Build(const std::vector<CBoundingBox>& boxes, const std::vector<int>& boxedItems,
                   std::vector<int> alwaysItems);
        // Ascending items the probe may touch, into found; returns their number.
        int Find(const CSegmentProbe& probe, int* found) const;
        void Clear();
    };

    const CPolygon* m_polygons = nullptr;
    int m_polygonCount = 0;
    const CVertex* m_vertices = nullptr;
    int m_vertexCount = 0;
    const CIndexList* m_vertexList = nullptr;
    bool m_built = false;

    CItemSet m_polygonSet;            // items: polygon indices
    CItemSet m_pointSet;              // items: positions in the vertex pass
    std::vector<int> m_pointVertices; // vertex index of each position in the vertex pass
    mutable std::vector<int> m_found; // search results, sized at build for the larger set
};
