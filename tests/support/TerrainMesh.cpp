/*
 * Builds a height-field mesh in three steps: a grid of shared vertices, two triangles for each
 * cell, then the planes, which need both positions and corners in place.
 */
#include "TerrainMesh.h"

#include <cmath>

#include "geometry/Mesh.h"

void BuildTerrainMesh(CMesh& mesh, int cells, float cellSize, float amplitude)
{
    const int side = cells + 1;
    // With cells = 2 there are 3 x 3 = 9 vertices and 8 triangles.
    mesh.Allocate(side * side, 2 * cells * cells, true);
    const float half = 0.5f * static_cast<float>(cells) * cellSize;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const float x = static_cast<float>(column) * cellSize - half;
            const float z = static_cast<float>(row) * cellSize - half;
            const float y = amplitude == 0.0f ? 0.0f : amplitude * std::sin(x / 7.0f) * std::cos(z / 5.0f);
            mesh.vertices[row * side + column].position = CVector(x, y, z);
        }
    }
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            const int a = row * side + column;  // (x0, z0); b = (x1, z0), c = (x1, z1), d = (x0, z1)
            const int b = a + 1;
            const int c = a + side + 1;
            const int d = a + side;
            // Both triangles share the diagonal a-c and run the same way round, so their normals
            // agree. With cells = 2, row 1, column 0: a = 3, b = 4, c = 7, d = 6, stored as
            // polygons 4 and 5.
            const int triangles[2][3] = {{c, d, a}, {a, b, c}};
            for (int t = 0; t < 2; ++t) {
                CPolygon& polygon = mesh.polygons[2 * (row * cells + column) + t];
                polygon.Allocate(3, nullptr);
                for (int k = 0; k < 3; ++k)
                    polygon.SetCornerVertex(k, triangles[t][k]);
            }
        }
    }
    mesh.ComputePlanes();
}
