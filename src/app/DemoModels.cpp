/*
 * Fills the meshes of the cube, ball, room and pyramid that the demos draw. The room and pyramid
 * come from the constant tables here, while the cube and ball start from shapes CMesh builds
 * itself. The table-driven builders size the mesh, copy vertices, set up each polygon's corners
 * and compute planes last. The pyramid looks its texture up while it is built, so the texture
 * table must be filled before a CDemoModelSet is constructed.
 */
#include "app/DemoModels.h"

#include <cstdint>

#include "geometry/Mesh.h"
#include "texture/TextureTable.h"

namespace {

struct CPositionRecord {
    float x, y, z;
};

struct CColorRecord {
    uint8_t r, g, b;
};

struct CTexCornerRecord {
    float u, v;
};

// Cube face with the texture, its corner coordinates, and the yellow face.
constexpr int kCubeTexturedFace = 4;
// The four corners walk once round the unit square, so the face shows the whole texture a single
// time, neither repeated nor cropped.
constexpr CTexCornerRecord kCubeTexturedCorners[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
constexpr int kCubeYellowFace = 1;

// Entries 0 to 7 are the box. Its x = -50 side reaches z = 100 but its x = 50 side only z = 50,
// which slants the wall between them. Entry 8 is the apex of the small pyramid, 10 above the floor
// at y = -50, and 9 to 12 are its base. The face table refers to these positions by index, so
// reordering them changes the faces.
constexpr CPositionRecord kRoomVertices[13] = {
    {50, 50, 50},   {-50, 50, 100},  {-50, -50, 100}, {50, -50, 50},   {50, 50, -50},
    {-50, 50, -50}, {-50, -50, -50}, {50, -50, -50},  {0, -40, 0},     {40, -50, 40},
    {-40, -50, 40}, {-40, -50, -40}, {40, -50, -40},
};

// A triangle fills three of the four corner slots; the last is zero and is not read, because the
// builder stops at cornerCount.
struct CRoomFaceRecord {
    int cornerCount;
    int corners[4];
    CColorRecord color;
};

// Walls, ceiling and floor, then the four faces of the pyramid on the floor.
constexpr CRoomFaceRecord kRoomFaces[10] = {
    {4, {0, 1, 2, 3}, {0, 0, 255}},       {4, {0, 3, 7, 4}, {0, 0, 192}},
    {4, {4, 7, 6, 5}, {0, 0, 128}},       {4, {1, 5, 6, 2}, {0, 0, 64}},
    {4, {0, 4, 5, 1}, {192, 192, 192}},   {4, {2, 6, 7, 3}, {160, 160, 160}},
    {3, {8, 9, 10}, {0, 64, 64}},         {3, {8, 10, 11}, {0, 96, 96}},
    {3, {8, 11, 12}, {0, 128, 128}},      {3, {8, 12, 9}, {0, 112, 112}},
};

struct CPyramidVertexRecord {
    CPositionRecord position;
    CColorRecord color;
};

// The apex is entry 0 and the base, at y = -1, is entries 1 to 4. Colours belong to vertices, so
// faces that meet at a vertex share its colour.
constexpr CPyramidVertexRecord kPyramidVertices[5] = {
    {{0, 1, 0.5f}, {255, 255, 255}},     {{1.5f, -1, 1.5f}, {255, 255, 255}},
    {{-1.5f, -1, 1.5f}, {255, 255, 255}}, {{-1.5f, -1, -1.5f}, {255, 0, 0}},
    {{1.5f, -1, -1.5f}, {0, 0, 255}},
};

// Texture coordinates belong to the corner and not to the vertex, so the apex can be (0.5, 0.9) on
// the front face and (0, 0) on the others.
struct CPyramidCornerRecord {
    int vertex;
    float u, v;
};

struct CPyramidFaceRecord {
    int cornerCount;
    CPyramidCornerRecord corners[4];
};

// Polygon 0 is the textured front face; the others use coordinates (0, 0).
constexpr CPyramidFaceRecord kPyramidFaces[5] = {
    {3, {{0, 0.5f, 0.9f}, {1, 1.0f, 0.1f}, {2, 0.0f, 0.1f}}},
    {3, {{0, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
    {3, {{0, 0, 0}, {3, 0, 0}, {4, 0, 0}}},
    {3, {{0, 0, 0}, {4, 0, 0}, {1, 0, 0}}},
    {4, {{4, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}}},
};

constexpr int kPyramidTexturedFace = 0;

} // namespace

void BuildCubeModel(CMesh& mesh)
{
    // Creates the vertices and polygons; the polygon indexes used below exist only after this
    // call.
    mesh.BuildCube();
    CPolygon& textured = mesh.polygons[kCubeTexturedFace];
    textured.SetTexture("vurel1");
    for (int corner = 0; corner < 4; ++corner)
        textured.SetTexCoord(corner, kCubeTexturedCorners[corner].u, kCubeTexturedCorners[corner].v);
    // Gives the face one colour of its own in place of the colours of its vertices.
    textured.hasColor = 1;
    textured.color = CColor(255, 255, 255);
    CPolygon& yellow = mesh.polygons[kCubeYellowFace];
    yellow.hasColor = 1;
    yellow.color = CColor(255, 255, 0);
    mesh.ComputePlanes();
}

void BuildBallModel(CMesh& mesh)
{
    mesh.BuildSphere(1.0f, nullptr);
}

void BuildRoomModel(CMesh& mesh)
{
    // The sizes must match kRoomVertices and kRoomFaces: the loops run to the mesh's own counts,
    // so larger numbers here would read past the tables.
    mesh.Allocate(13, 10, false);
    for (int i = 0; i < mesh.vertexCount; ++i)
        mesh.vertices[i].position = CVector(kRoomVertices[i].x, kRoomVertices[i].y, kRoomVertices[i].z);
    for (int i = 0; i < mesh.polygonCount; ++i) {
        const CRoomFaceRecord& face = kRoomFaces[i];
        CPolygon& polygon = mesh.polygons[i];
        // Makes room for this face's three or four corners, so it has to come before they are set.
        polygon.Allocate(face.cornerCount, nullptr);
        for (int corner = 0; corner < face.cornerCount; ++corner)
            polygon.SetCornerVertex(corner, face.corners[corner]);
        polygon.hasColor = 1;
        polygon.color = CColor(face.color.r, face.color.g, face.color.b);
    }
    // Planes follow from corner positions, so this waits until both the vertices and the corner
    // indexes are in place.
    mesh.ComputePlanes();
}

void BuildPyramidModel(CMesh& mesh)
{
    // Five vertices and five faces, the lengths of the two tables the loops below index.
    mesh.Allocate(5, 5, false);
    for (int i = 0; i < mesh.vertexCount; ++i) {
        const CPyramidVertexRecord& record = kPyramidVertices[i];
        mesh.vertices[i].position = CVector(record.position.x, record.position.y, record.position.z);
        mesh.vertices[i].color = CColor(record.color.r, record.color.g, record.color.b);
    }
    for (int i = 0; i < mesh.polygonCount; ++i) {
        const CPyramidFaceRecord& face = kPyramidFaces[i];
        CPolygon& polygon = mesh.polygons[i];
        // Only face 0 asks for the texture; the other four get null and show the vertex colours
        // set above.
        polygon.Allocate(face.cornerCount, i == kPyramidTexturedFace ? g_textureTable.Find("trface1") : nullptr);
        for (int corner = 0; corner < face.cornerCount; ++corner) {
            const CPyramidCornerRecord& record = face.corners[corner];
            polygon.SetCorner(corner, record.vertex, record.u, record.v);
        }
    }
    mesh.ComputePlanes();
}

// Builds everything once, at construction. Meshes() hands out the addresses of these members, so
// the set must outlive whoever uses them.
CDemoModelSet::CDemoModelSet()
{
    BuildCubeModel(m_cube);
    BuildBallModel(m_ball);
    BuildRoomModel(m_room);
    BuildPyramidModel(m_pyramid);
}
