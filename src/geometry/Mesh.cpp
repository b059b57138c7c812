/*
 * Builds coloured cube and ball meshes from fixed tables and manages the lifetime of a mesh's
 * vertex and polygon arrays. Both builders allocate the arrays, place and colour the vertices,
 * then give the polygons their corner indices. Planes and the search tree come last because they
 * are derived from those positions and indices; the ball computes them itself, the cube leaves
 * that to the caller. The tree keeps pointers to the arrays, so it is cleared before they are
 * deleted.
 */
#include "geometry/Mesh.h"

#include <cstdint>

namespace {

struct CCubeVertexRecord {
    float x, y, z;
    uint8_t r, g, b;
};

// Corners at plus and minus 1; every vertex has its own colour.
constexpr CCubeVertexRecord kCubeVertices[8] = {
    {1, 1, 1, 0, 0, 0},       {-1, 1, 1, 255, 0, 0},     {-1, 1, -1, 0, 255, 0},   {1, 1, -1, 0, 0, 255},
    {1, -1, 1, 255, 255, 0},  {-1, -1, 1, 255, 0, 255},  {-1, -1, -1, 0, 255, 255}, {1, -1, -1, 255, 255, 255},
};

// Corner orders give outward normals: top, four sides, bottom.
constexpr int kCubeFaces[6][4] = {
    {0, 1, 2, 3}, {0, 3, 7, 4}, {1, 0, 4, 5}, {2, 1, 5, 6}, {3, 2, 6, 7}, {4, 7, 6, 5},
};

// Unit-sphere directions before normalisation: pole, upper ring, equator, lower ring, pole.
constexpr float kSphereDirections[18][3] = {
    {0, 1, 0},
    {0, 0.5f, 0.5f}, {0.5f, 0.5f, 0}, {0, 0.5f, -0.5f}, {-0.5f, 0.5f, 0},
    {0, 0, 1}, {0.5f, 0, 0.5f}, {1, 0, 0}, {0.5f, 0, -0.5f},
    {0, 0, -1}, {-0.5f, 0, -0.5f}, {-1, 0, 0}, {-0.5f, 0, 0.5f},
    {0, -0.5f, 0.5f}, {0.5f, -0.5f, 0}, {0, -0.5f, -0.5f}, {-0.5f, -0.5f, 0},
    {0, -1, 0},
};

// An octahedron with each of its 8 faces split into 4. The face between vertices 0, 5 and 7, for
// example, has edge midpoints 1, 2 and 6 and becomes {0, 2, 1}, {1, 2, 6}, {1, 6, 5} and {2, 7,
// 6}.
constexpr int kSphereTriangles[32][3] = {
    {0, 2, 1},    {0, 3, 2},   {0, 4, 3},    {0, 1, 4},
    {1, 2, 6},    {2, 3, 8},   {3, 4, 10},   {4, 1, 12},
    {6, 14, 13},  {8, 15, 14}, {10, 16, 15}, {12, 13, 16},
    {1, 5, 12},   {1, 6, 5},   {2, 7, 6},    {2, 8, 7},
    {3, 9, 8},    {3, 10, 9},  {4, 11, 10},  {4, 12, 11},
    {12, 5, 13},  {5, 6, 13},  {6, 7, 14},   {7, 8, 14},
    {8, 9, 15},   {9, 10, 15}, {10, 11, 16}, {11, 12, 16},
    {17, 16, 13}, {17, 15, 16}, {17, 14, 15}, {17, 13, 14},
};

// The poles and the four equator vertices on the axes are drawn black.
constexpr int kSphereBlackVertices[6] = {0, 17, 5, 7, 9, 11};

// Scale from a coordinate offset by the radius (0..2 at radius 1) to a colour channel.
constexpr float kSphereColorScale = 127.5f;

// (radius + coordinate) * 127.5 truncated toward zero; radii other than 1 can leave
// 0..255, so the channel is clamped.
uint8_t SphereChannel(float radius, float coordinate)
{
    const float value = (radius + coordinate) * kSphereColorScale;
    // The negated test also catches NaN, whose conversion to an integer type would be undefined.
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<uint8_t>(value);
}

} // namespace

CMesh::~CMesh()
{
    Free();
}

// Overwrites the array pointers without deleting what they held, so a filled mesh needs Free
// first; the same goes for both builders.
void CMesh::Allocate(int vertexCount_, int polygonCount_, bool defaultColor)
{
    vertexCount = vertexCount_ > 0 ? vertexCount_ : 0;
    polygonCount = polygonCount_ > 0 ? polygonCount_ : 0;
    vertices = new CVertex[vertexCount];
    polygons = new CPolygon[polygonCount];
    for (int i = 0; i < polygonCount; ++i) {
        polygons[i].index = i;
        if (defaultColor) {
            polygons[i].hasColor = 1;
            polygons[i].color = CColor(255, 255, 255);
        }
    }
}

void CMesh::Free()
{
    tree.Clear();
    delete[] polygons;
    delete[] vertices;
    polygons = nullptr;
    vertices = nullptr;
    polygonCount = 0;
    vertexCount = 0;
}

void CMesh::ComputePlanes()
{
    // The tree derives its boxes from the normals and edge data, so these must be complete before
    // Build runs.
    for (int i = 0; i < polygonCount; ++i)
        polygons[i].ComputePlane(vertices);
    tree.Build(polygons, polygonCount, vertices, vertexCount, nullptr);
}

void CMesh::BuildCube()
{
    Allocate(8, 6, false);
    for (int i = 0; i < 8; ++i) {
        const CCubeVertexRecord& record = kCubeVertices[i];
        vertices[i].position = CVector(record.x, record.y, record.z);
        vertices[i].color = CColor(record.r, record.g, record.b);
    }
    for (int i = 0; i < 6; ++i) {
        polygons[i].Allocate(4, nullptr);
        for (int corner = 0; corner < 4; ++corner)
            polygons[i].SetCornerVertex(corner, kCubeFaces[i][corner]);
    }
}

void CMesh::BuildSphere(float radius, const CColor* polygonColor)
{
    Allocate(18, 32, false);
    for (int i = 0; i < 18; ++i) {
        CVector position(kSphereDirections[i][0], kSphereDirections[i][1], kSphereDirections[i][2]);
        // Ring entries are shorter than 1: (0.5, 0.5, 0) has length 0.707 and would otherwise end
        // up inside the ball.
        position.Normalize();
        position = position.Scale(radius);
        vertices[i].position = position;
        // Red follows z, green x and blue y. At radius 1, vertex 2 lies at (0.707, 0.707, 0),
        // which gives red 127 and green and blue 217.
        vertices[i].color = CColor(SphereChannel(radius, position.z), SphereChannel(radius, position.x),
                                   SphereChannel(radius, position.y));
    }
    for (int index : kSphereBlackVertices)
        vertices[index].color = CColor(0, 0, 0);
    for (int i = 0; i < 32; ++i) {
        polygons[i].Allocate(3, nullptr);
        for (int corner = 0; corner < 3; ++corner)
            polygons[i].SetCornerVertex(corner, kSphereTriangles[i][corner]);
        if (polygonColor) {
            polygons[i].hasColor = 1;
            polygons[i].color = *polygonColor;
        }
    }
    ComputePlanes();
}
