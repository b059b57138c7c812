/*
 * Builds a mesh from literal lists: storage is sized first, positions and corners are filled in
 * list order, so corner index 0 means the first position, and the planes are computed last from
 * them.
 */
#include "FaceMesh.h"

#include "geometry/Mesh.h"

void BuildFaceMesh(CMesh& mesh, std::initializer_list<CVector> positions,
                   std::initializer_list<std::initializer_list<int>> faces)
{
    mesh.Allocate(static_cast<int>(positions.size()), static_cast<int>(faces.size()), false);
    int v = 0;
    for (const CVector& position : positions)
        mesh.vertices[v++].position = position;
    int p = 0;
    for (const auto& corners : faces) {
        CPolygon& polygon = mesh.polygons[p++];
        polygon.Allocate(static_cast<int>(corners.size()), nullptr);
        int c = 0;
        for (int index : corners)
            polygon.SetCornerVertex(c++, index);
    }
    mesh.ComputePlanes();
}
