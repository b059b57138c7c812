#pragma once

#include "geometry/Polygon.h"
#include "geometry/PolygonTree.h"
#include "geometry/Vertex.h"

// Vertices and polygons indexing them; owns both arrays.
class CMesh {
public:
    int vertexCount = 0;
    CVertex* vertices = nullptr;
    int polygonCount = 0;
    CPolygon* polygons = nullptr;
    // Over the polygons and all vertices, for the mesh queries; built by ComputePlanes.
    CPolygonTree tree;

    CMesh() {}
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;
    virtual ~CMesh();

    // Creates both arrays; polygon i gets index i, and with defaultColor hasColor and white.
    void Allocate(int vertexCount, int polygonCount, bool defaultColor);
    // Destroys the polygons, then the vertices; both counts 0; the tree is cleared. Safe
    // on an empty mesh.
    void Free();
    // ComputePlane of every polygon in index order, with this mesh's vertices; then
    // builds the tree.
    void ComputePlanes();
    // The 8-vertex, 6-face coloured cube of edge 2 (planes not computed).
    void BuildCube();
    // The 18-vertex, 32-triangle ball; planes computed.
    void BuildSphere(float radius, const CColor* polygonColor);
};
