/*
 * Pins down how CPolygon fills its corner arrays, derives its plane and edge data and gives its
 * memory back. Most geometry cases go through CCornerFixture, which places the vertices, calls
 * Allocate and numbers the corners before the test hands the same vertex array to ComputePlane and
 * reads the results. The corner setters write into arrays that Allocate creates, so they come
 * after it. The texture case shares the global g_textureTable and fills it when it is empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

constexpr float kTolerance = 1e-6f;

void ExpectVector(const CVector& actual, float x, float y, float z)
{
    EXPECT_NEAR(actual.x, x, kTolerance);
    EXPECT_NEAR(actual.y, y, kTolerance);
    EXPECT_NEAR(actual.z, z, kTolerance);
}

// Vertices at the given points and a polygon whose corners are 0, 1, ... in order.
struct CCornerFixture {
    // The polygon stores indices, not positions, so this array has to go to ComputePlane along
    // with it.
    std::vector<CVertex> vertices;
    CPolygon polygon;

    explicit CCornerFixture(const std::vector<CVector>& points) : vertices(points.size())
    {
        for (size_t i = 0; i < points.size(); ++i)
            vertices[i].position = points[i];
        polygon.Allocate(static_cast<int>(points.size()), nullptr);
        for (size_t i = 0; i < points.size(); ++i)
            polygon.SetCornerVertex(static_cast<int>(i), static_cast<int>(i));
    }
};

TEST(Polygon, NewPolygonHasTheDocumentedDefaults)
{
    const CPolygon polygon;
    EXPECT_EQ(polygon.cornerCount, 0);
    ExpectVector(polygon.normal, 0, 0, 0);
    EXPECT_EQ(polygon.alpha, 255);
    EXPECT_EQ(polygon.enabled, 1);
    EXPECT_EQ(polygon.portalSurface, 0);
    EXPECT_EQ(polygon.lightmapIndex, -1);
    EXPECT_EQ(polygon.decalSetIndex, -1);
    EXPECT_EQ(polygon.texture, nullptr);
    EXPECT_EQ(polygon.decalPartner, nullptr);
    EXPECT_EQ(polygon.hasColor, 0);
    EXPECT_EQ(polygon.color.r, 255);
    EXPECT_EQ(polygon.color.g, 255);
    EXPECT_EQ(polygon.color.b, 255);
    EXPECT_EQ(polygon.vertexIndices, nullptr);
    EXPECT_EQ(polygon.edgeDirections, nullptr);
    EXPECT_EQ(polygon.edgeNormals, nullptr);
    EXPECT_EQ(polygon.edgeLengths, nullptr);
    EXPECT_EQ(polygon.texCoords, nullptr);
    EXPECT_EQ(polygon.lightmapCoords, nullptr);
}

TEST(Polygon, AllocateWithNoCornersSetsOnlyTheTexture)
{
    CTexture texture;
    CTexture* const someTexture = &texture;
    CPolygon polygon;
    polygon.Allocate(0, someTexture);
    EXPECT_EQ(polygon.texture, someTexture);
    EXPECT_EQ(polygon.cornerCount, 0);
    EXPECT_EQ(polygon.vertexIndices, nullptr);
    EXPECT_EQ(polygon.texCoords, nullptr);
}

TEST(Polygon, SettersWriteTheCornerArrays)
{
    CPolygon polygon;
    polygon.Allocate(2, nullptr);
    polygon.SetCorner(0, 7, 0.25f, 0.75f);
    polygon.SetCornerVertex(1, 3);
    polygon.SetLightmapCoord(1, 0.5f, 0.125f);
    EXPECT_EQ(polygon.vertexIndices[0], 7);
    EXPECT_EQ(polygon.texCoords[0].u, 0.25f);
    EXPECT_EQ(polygon.texCoords[0].v, 0.75f);
    EXPECT_EQ(polygon.vertexIndices[1], 3);
    EXPECT_EQ(polygon.texCoords[1].u, 0.0f);
    EXPECT_EQ(polygon.texCoords[1].v, 0.0f);
    EXPECT_EQ(polygon.lightmapCoords[1].u, 0.5f);
    EXPECT_EQ(polygon.lightmapCoords[1].v, 0.125f);
    polygon.SetTexCoord(1, 1.0f, 2.0f);
    EXPECT_EQ(polygon.texCoords[1].u, 1.0f);
    EXPECT_EQ(polygon.texCoords[1].v, 2.0f);
}

TEST(Polygon, TriangleGetsItsNormalEdgesAndInwardEdgeNormals)
{
    CCornerFixture f({CVector(0, 0, 0), CVector(1, 0, 0), CVector(0, 1, 0)});
    f.polygon.ComputePlane(f.vertices.data());
    // The corners run counter-clockwise seen from +z, where (b - a) x (c - b) is (0, 0, 1). The
    // stored normal has the opposite sign.
    ExpectVector(f.polygon.normal, 0, 0, -1);

    // Edge j runs from corner j to the next, the last one wrapping round to corner 0. Edge 1 goes
    // from (1, 0, 0) to (0, 1, 0), so its unit direction is (-1, 1, 0) / sqrt(2), with components
    // of size h = 0.7071.
    const float h = std::sqrt(0.5f);
    struct Edge {
        float length;
        CVector direction;
        CVector edgeNormal;
    };
    const Edge expected[3] = {
        {1.0f, CVector(1, 0, 0), CVector(0, 1, 0)},
        {std::sqrt(2.0f), CVector(-h, h, 0), CVector(-h, -h, 0)},
        {1.0f, CVector(0, -1, 0), CVector(1, 0, 0)},
    };
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(f.polygon.edgeLengths[j], expected[j].length, kTolerance);
        ExpectVector(f.polygon.edgeDirections[j], expected[j].direction.x, expected[j].direction.y,
                     expected[j].direction.z);
        ExpectVector(f.polygon.edgeNormals[j], expected[j].edgeNormal.x, expected[j].edgeNormal.y,
                     expected[j].edgeNormal.z);
    }
}

TEST(Polygon, ReversedCornersFlipTheNormalButEdgeNormalsStillPointInwards)
{
    CCornerFixture f({CVector(0, 0, 0), CVector(0, 1, 0), CVector(1, 0, 0)});
    f.polygon.ComputePlane(f.vertices.data());
    ExpectVector(f.polygon.normal, 0, 0, 1);
    const CVector inside(0.25f, 0.25f, 0.0f);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        // Corner j lies on edge j, so the dot product is the distance of the inside point from
        // that edge: 0.25 for the two legs and 0.5 / sqrt(2) = 0.354 for the slanted side. If the
        // edge normals did not follow the flip of the plane normal, these would be negative.
        const CVector toInside = inside.Subtract(f.vertices[j].position);
        EXPECT_GT(toInside.Dot(f.polygon.edgeNormals[j]), 0.0f);
    }
}

TEST(Polygon, CollinearCornersKeepTheNormalAndStillGetEdges)
{
    struct Case {
        CVector previousNormal;
    };
    // No triple spans a plane, so ComputePlane has to leave whatever normal was there; a zero and
    // a non-zero start show that it neither invents nor clears one.
    const Case cases[] = {{CVector(0, 0, 0)}, {CVector(0, 0, 1)}};
    for (const Case& c : cases) {
        CCornerFixture f({CVector(0, 0, 0), CVector(1, 0, 0), CVector(3, 0, 0)});
        f.polygon.normal = c.previousNormal;
        f.polygon.ComputePlane(f.vertices.data());
        ExpectVector(f.polygon.normal, c.previousNormal.x, c.previousNormal.y, c.previousNormal.z);
        EXPECT_NEAR(f.polygon.edgeLengths[0], 1.0f, kTolerance);
        EXPECT_NEAR(f.polygon.edgeLengths[1], 2.0f, kTolerance);
        EXPECT_NEAR(f.polygon.edgeLengths[2], 3.0f, kTolerance);
        ExpectVector(f.polygon.edgeDirections[2], -1, 0, 0);
    }
}

TEST(Polygon, ThePlaneComesFromTheFirstTripleWhoseCrossProductIsLargeEnough)
{
    struct Case {
        const char* name;
        std::vector<CVector> corners;
        CVector normal;
    };
    // A triangle of height h has |m|^2 = h^2 against the threshold 1e-5.
    const Case cases[] = {
        {"nonPlanarQuadKeepsTheFirstTriple",
         {CVector(0, 0, 0), CVector(1, 0, 0), CVector(1, 1, 0), CVector(0, 1, 5)},
         CVector(0, 0, -1)},
        {"thinTriangleBelowTheThreshold", {CVector(0, 0, 0), CVector(1, 0, 0), CVector(0, 0.003f, 0)}, CVector(0, 0, 0)},
        {"thinTriangleAboveTheThreshold", {CVector(0, 0, 0), CVector(1, 0, 0), CVector(0, 0.0032f, 0)},
         CVector(0, 0, -1)},
    };
    // The heights lie on both sides of the limit: 0.003^2 = 9e-6 falls below 1e-5 and the normal
    // stays at its initial zero, while 0.0032^2 = 1.024e-5 passes. In the quad the first three
    // corners settle the plane, so the fourth at z = 5 has no effect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCornerFixture f(c.corners);
        f.polygon.ComputePlane(f.vertices.data());
        ExpectVector(f.polygon.normal, c.normal.x, c.normal.y, c.normal.z);
    }
}

TEST(Polygon, RepeatedCornerGivesAZeroEdgeDirection)
{
    CCornerFixture f({CVector(0, 0, 0), CVector(0, 0, 0), CVector(1, 0, 0), CVector(0, 1, 0)});
    f.polygon.ComputePlane(f.vertices.data());
    // The first triple is degenerate; the second one defines the plane.
    ExpectVector(f.polygon.normal, 0, 0, -1);
    // Corners 0 and 1 coincide. Dividing by this zero length would give NaN, so the direction has
    // to stay zero.
    EXPECT_EQ(f.polygon.edgeLengths[0], 0.0f);
    ExpectVector(f.polygon.edgeDirections[0], 0, 0, 0);
}

TEST(Polygon, TwoCornersHaveANormalOnlyInTheZZeroPlane)
{
    struct Case {
        CVector from;
        CVector to;
        CVector normal;
        float length;
    };
    // In the plane z = 0 the normal is the edge turned a quarter left, (-dy, dx) / length: (2, 0)
    // gives (0, 1) and (0, -3) gives (1, 0). An end off that plane or a zero length leaves no
    // normal, but the length is still filled in.
    const Case cases[] = {
        {CVector(0, 0, 0), CVector(2, 0, 0), CVector(0, 1, 0), 2.0f},
        {CVector(0, 0, 1), CVector(2, 0, 1), CVector(0, 0, 0), 2.0f},
        {CVector(0, 0, 0), CVector(2, 0, 1), CVector(0, 0, 0), std::sqrt(5.0f)},
        {CVector(1, 1, 0), CVector(1, 1, 0), CVector(0, 0, 0), 0.0f},
        {CVector(0, 0, 0), CVector(0, -3, 0), CVector(1, 0, 0), 3.0f},
    };
    for (const Case& c : cases) {
        CCornerFixture f({c.from, c.to});
        f.polygon.ComputePlane(f.vertices.data());
        ExpectVector(f.polygon.normal, c.normal.x, c.normal.y, c.normal.z);
        EXPECT_NEAR(f.polygon.edgeLengths[0], c.length, kTolerance);
    }
}

TEST(Polygon, FewerThanTwoCornersClearTheNormal)
{
    for (int corners = 0; corners < 2; ++corners) {
        CCornerFixture f(std::vector<CVector>(corners, CVector(1, 2, 3)));
        // Starts non-zero to show the clearing, unlike the collinear case above, where an earlier
        // normal survives. With no corners the vertex array is empty, so ComputePlane must not
        // read from the pointer it gets.
        f.polygon.normal = CVector(0, 1, 0);
        f.polygon.ComputePlane(f.vertices.data());
        ExpectVector(f.polygon.normal, 0, 0, 0);
    }
}

TEST(Polygon, SetTextureLooksTheNameUpInTheTable)
{
    if (g_textureTable.entryCount == 0)
        g_textureTable.DefineStandardTextures();
    struct Case {
        const char* name;
        bool known;
    };
    const Case cases[] = {{"vurel1", true}, {"trface1", true}, {"no such texture", false}, {"", false},
                          {"VUREL1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPolygon polygon;
        // Starts from table entry 0, so an unknown name has to overwrite the pointer with null and
        // not merely leave it alone.
        polygon.texture = g_textureTable.Get(0);
        polygon.SetTexture(c.name);
        EXPECT_EQ(polygon.texture, g_textureTable.Find(c.name));
        EXPECT_EQ(polygon.texture != nullptr, c.known);
    }
}

TEST(Polygon, FreeTwiceIsHarmlessAndKeepsTheTexture)
{
    CTexture texture;
    CTexture* const someTexture = &texture;
    CPolygon polygon;
    polygon.Allocate(4, someTexture);
    EXPECT_EQ(polygon.cornerCount, 4);
    polygon.Free();
    // The first call must null the pointers and the count, or this one would release the same
    // arrays again.
    polygon.Free();
    EXPECT_EQ(polygon.cornerCount, 0);
    EXPECT_EQ(polygon.vertexIndices, nullptr);
    EXPECT_EQ(polygon.edgeDirections, nullptr);
    EXPECT_EQ(polygon.edgeNormals, nullptr);
    EXPECT_EQ(polygon.edgeLengths, nullptr);
    EXPECT_EQ(polygon.texCoords, nullptr);
    EXPECT_EQ(polygon.lightmapCoords, nullptr);
    // The texture is a local of the test: the polygon borrows it, so Free neither deletes nor
    // forgets it.
    EXPECT_EQ(polygon.texture, someTexture);
    // Allocating again after Free gives fresh arrays.
    polygon.Allocate(3, nullptr);
    EXPECT_EQ(polygon.cornerCount, 3);
    EXPECT_NE(polygon.vertexIndices, nullptr);
}

} // namespace
