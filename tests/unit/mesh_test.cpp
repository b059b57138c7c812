/*
 * Checks the life cycle of CMesh and the cube and sphere it can build. Most tests build a mesh and
 * read its public arrays directly, comparing positions, colours, normals and counts with values
 * worked out by hand. One test treats both shapes as graphs of directed edges, which catches holes
 * and flipped faces without knowing any coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "geometry/Mesh.h"

namespace {

constexpr float kTolerance = 1e-6f;

void ExpectVector(const CVector& actual, const CVector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

void ExpectColor(const CColor& actual, int r, int g, int b)
{
    EXPECT_EQ(actual.r, r);
    EXPECT_EQ(actual.g, g);
    EXPECT_EQ(actual.b, b);
}

TEST(Mesh, NewMeshIsEmptyAndFreeOnItDoesNothing)
{
    // Free must cope with null arrays, and the counts and pointers read the same afterwards as on
    // a mesh that was never allocated.
    CMesh mesh;
    mesh.Free();
    EXPECT_EQ(mesh.vertexCount, 0);
    EXPECT_EQ(mesh.polygonCount, 0);
    EXPECT_EQ(mesh.vertices, nullptr);
    EXPECT_EQ(mesh.polygons, nullptr);
}

TEST(Mesh, AllocateIndexesThePolygonsAndAppliesTheDefaultColourOnlyWhenAsked)
{
    for (bool defaultColor : {true, false}) {
        SCOPED_TRACE(defaultColor);
        CMesh mesh;
        mesh.Allocate(3, 2, defaultColor);
        ASSERT_EQ(mesh.vertexCount, 3);
        ASSERT_EQ(mesh.polygonCount, 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(mesh.polygons[i].index, i);
            // The flag is the one difference between the two modes: the colour itself is white
            // either way, as are the vertex colours.
            EXPECT_EQ(mesh.polygons[i].hasColor, defaultColor ? 1 : 0);
            ExpectColor(mesh.polygons[i].color, 255, 255, 255);
            // Allocate makes the polygon slots but gives them no corners.
            EXPECT_EQ(mesh.polygons[i].cornerCount, 0);
        }
        for (int i = 0; i < 3; ++i)
            ExpectColor(mesh.vertices[i].color, 255, 255, 255);
        // Counts and pointers must be cleared together, since a count left above zero would send
        // loops into a null array.
        mesh.Free();
        EXPECT_EQ(mesh.vertexCount, 0);
        EXPECT_EQ(mesh.polygonCount, 0);
        EXPECT_EQ(mesh.vertices, nullptr);
        EXPECT_EQ(mesh.polygons, nullptr);
    }
}

TEST(Mesh, CubeFacesGetOutwardNormals)
{
    CMesh mesh;
    mesh.BuildCube();
    ASSERT_EQ(mesh.vertexCount, 8);
    ASSERT_EQ(mesh.polygonCount, 6);
    // Normals and edge lengths are read only after this call.
    mesh.ComputePlanes();
    // In polygon order: top, +x, +z, -x, -z, bottom.
    const CVector expected[6] = {CVector(0, 1, 0),  CVector(1, 0, 0),  CVector(0, 0, 1),
                                 CVector(-1, 0, 0), CVector(0, 0, -1), CVector(0, -1, 0)};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const CPolygon& face = mesh.polygons[i];
        EXPECT_EQ(face.cornerCount, 4);
        EXPECT_EQ(face.texture, nullptr);
        ExpectVector(face.normal, expected[i]);
        // With a unit normal the dot product is the signed distance of the face from the origin. A
        // value of +1, not -1, also proves that the normal points out of the cube.
        for (int j = 0; j < 4; ++j) {
            // Every corner lies on the face's outer plane at distance 1, edges have length 2.
            EXPECT_NEAR(mesh.vertices[face.vertexIndices[j]].position.Dot(face.normal), 1.0f, kTolerance);
            EXPECT_NEAR(face.edgeLengths[j], 2.0f, kTolerance);
            EXPECT_EQ(face.texCoords[j].u, 0.0f);
            EXPECT_EQ(face.texCoords[j].v, 0.0f);
        }
    }
}

TEST(Mesh, CubeVerticesCarryTheirColours)
{
    CMesh mesh;
    mesh.BuildCube();
    ExpectVector(mesh.vertices[0].position, CVector(1, 1, 1));
    ExpectColor(mesh.vertices[0].color, 0, 0, 0);
    ExpectVector(mesh.vertices[5].position, CVector(-1, -1, 1));
    ExpectColor(mesh.vertices[5].color, 255, 0, 255);
    ExpectVector(mesh.vertices[7].position, CVector(1, -1, -1));
    ExpectColor(mesh.vertices[7].color, 255, 255, 255);
}

TEST(Mesh, UnitSphereVerticesAndColours)
{
    CMesh mesh;
    mesh.BuildSphere(1.0f, nullptr);
    ASSERT_EQ(mesh.vertexCount, 18);
    ASSERT_EQ(mesh.polygonCount, 32);
    // Sine and cosine of 45 degrees, about 0.7071, the coordinates of points halfway between two
    // axes on the unit sphere.
    const float h = std::sqrt(0.5f);
    // The expected colours off the axes fit (radius + coordinate) * 127.5 with the fraction cut
    // off, red from z, green from x and blue from y. Vertex 2 at (h, h, 0) gives 127 for z = 0 and
    // 1.7071 * 127.5 = 217 for the other two. The points on the axes are black.
    struct Case {
        int vertex;
        CVector position;
        int r, g, b;
    };
    const Case cases[] = {
        {0, CVector(0, 1, 0), 0, 0, 0},         {2, CVector(h, h, 0), 127, 217, 217},
        {1, CVector(0, h, h), 217, 127, 217},   {6, CVector(h, 0, h), 217, 217, 127},
        {16, CVector(-h, -h, 0), 127, 37, 37},  {5, CVector(0, 0, 1), 0, 0, 0},
        {7, CVector(1, 0, 0), 0, 0, 0},         {9, CVector(0, 0, -1), 0, 0, 0},
        {11, CVector(-1, 0, 0), 0, 0, 0},       {17, CVector(0, -1, 0), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertex);
        ExpectVector(mesh.vertices[c.vertex].position, c.position);
        ExpectColor(mesh.vertices[c.vertex].color, c.r, c.g, c.b);
    }
}

TEST(Mesh, SphereTrianglesFaceOutwardsAndTakeThePolygonColour)
{
    const CColor green(0, 200, 0);
    struct Case {
        float radius;
        const CColor* polygonColor;
    };
    const Case cases[] = {{1.0f, nullptr}, {3.0f, &green}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        CMesh mesh;
        mesh.BuildSphere(c.radius, c.polygonColor);
        // The tolerance grows with the radius because float spacing does.
        for (int i = 0; i < mesh.vertexCount; ++i)
            EXPECT_NEAR(std::sqrt(mesh.vertices[i].position.LengthSquared()), c.radius, 1e-5f * c.radius);
        for (int i = 0; i < mesh.polygonCount; ++i) {
            const CPolygon& triangle = mesh.polygons[i];
            EXPECT_EQ(triangle.index, i);
            EXPECT_EQ(triangle.cornerCount, 3);
            // The sphere is centred on the origin, so a corner position points outwards and its
            // dot product with an outward normal is positive. ComputePlanes is not called here, so
            // BuildSphere has to leave the normals ready.
            EXPECT_GT(mesh.vertices[triangle.vertexIndices[0]].position.Dot(triangle.normal), 0.0f) << i;
            EXPECT_EQ(triangle.hasColor, c.polygonColor ? 1 : 0);
            if (c.polygonColor)
                ExpectColor(triangle.color, c.polygonColor->r, c.polygonColor->g, c.polygonColor->b);
        }
    }
}

// Every edge of a closed, consistently wound surface is run once in each direction.
TEST(Mesh, CubeAndSphereAreClosedAndConsistentlyWound)
{
    CMesh cube;
    cube.BuildCube();
    CMesh sphere;
    sphere.BuildSphere(1.0f, nullptr);
    for (const CMesh* mesh : {&cube, &sphere}) {
        SCOPED_TRACE(mesh->vertexCount);
        // The key is an ordered pair, so 3->5 and 5->3 are counted separately.
        std::map<std::pair<int, int>, int> runs;
        for (int i = 0; i < mesh->polygonCount; ++i) {
            const CPolygon& polygon = mesh->polygons[i];
            for (int j = 0; j < polygon.cornerCount; ++j) {
                const int from = polygon.vertexIndices[j];
                const int to = polygon.vertexIndices[(j + 1) % polygon.cornerCount];
                // Each corner is the start of one edge, so checking from covers every index,
                // including those used as to.
                ASSERT_GE(from, 0);
                ASSERT_LT(from, mesh->vertexCount);
                ++runs[{from, to}];
            }
        }
        for (const auto& run : runs) {
            // A second run in the same direction would mean two neighbours wound against each
            // other; a missing reverse run, tested next, would mean a hole.
            EXPECT_EQ(run.second, 1) << run.first.first << "->" << run.first.second;
            EXPECT_EQ(runs.count({run.first.second, run.first.first}), 1u)
                << run.first.first << "->" << run.first.second;
        }
        // Euler: V - E + F = 2 for a closed surface of genus 0.
        EXPECT_EQ(mesh->vertexCount - static_cast<int>(runs.size()) / 2 + mesh->polygonCount, 2);
    }
}

TEST(Mesh, SphereColoursAreClampedForOtherRadii)
{
    // Covers both ends of the clamp. With radius 2, vertex 16 gives (2 - 1.414) * 127.5 = 74 while
    // its red channel reaches 255 without clamping; with radius -1 the values for vertex 2 are
    // negative and end at 0.
    struct Case {
        float radius;
        int vertex;
        int r, g, b;
    };
    // Radius 2, vertex 2 at (2h, 2h, 0): (2 + 1.414) * 127.5 exceeds 255.
    // Radius 0.5, vertex 16 at (-h/2, -h/2, 0): (0.5 - 0.354) * 127.5 = 18.6.
    const Case cases[] = {
        {2.0f, 2, 255, 255, 255},
        {2.0f, 16, 255, 74, 74},
        {0.5f, 16, 63, 18, 18},
        {-1.0f, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        // The radius alone doesn't identify a case, since 2 occurs twice.
        SCOPED_TRACE(c.vertex);
        CMesh mesh;
        mesh.BuildSphere(c.radius, nullptr);
        ExpectColor(mesh.vertices[c.vertex].color, c.r, c.g, c.b);
    }
}

} // namespace
