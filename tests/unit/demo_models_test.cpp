/*
 * Builds each demo model into a fresh CMesh and checks its counts, colours, textures and computed
 * plane normals. Texture pointers are compared with what g_textureTable finds by name, so the
 * table must be filled before a model is built. The normals' directions matter as much as their
 * values: they point inwards for the room and outwards for the pyramid.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/DemoModels.h"
#include "geometry/Mesh.h"
#include "texture/TextureTable.h"

namespace {

constexpr float kTolerance = 1e-6f;

class DemoModelsTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The table is global and may already be filled by
    // another suite in the same program, so the standard textures are defined only while it has no
    // entries.
    static void SetUpTestSuite()
    {
        if (g_textureTable.entryCount == 0)
            g_textureTable.DefineStandardTextures();
    }
};

TEST_F(DemoModelsTest, CubeHasOneTexturedWhiteFaceAndOneYellowFace)
{
    CMesh cube;
    BuildCubeModel(cube);
    ASSERT_EQ(cube.polygonCount, 6);

    const CPolygon& textured = cube.polygons[4];
    // The null check comes first because the comparison below would also pass if the model's
    // texture and the lookup were both null.
    ASSERT_NE(textured.texture, nullptr);
    EXPECT_EQ(textured.texture, g_textureTable.Find("vurel1"));
    // The coordinates run round the whole texture, one corner of it for each corner of the face.
    // They are exactly 0 or 1, so they can be compared without a tolerance.
    const CTexCoord expected[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(textured.texCoords[corner].u, expected[corner].u) << corner;
        EXPECT_EQ(textured.texCoords[corner].v, expected[corner].v) << corner;
    }

    struct Face {
        int polygon;
        uint8_t hasColor;
        CColor color;
    };
    // Polygons with hasColor 0 must still hold the default colour. Polygon 4 has both a texture
    // and white as its own colour; polygon 1 is the yellow one.
    const Face faces[] = {
        {0, 0, CColor()}, {1, 1, CColor(255, 255, 0)}, {2, 0, CColor()},
        {3, 0, CColor()}, {4, 1, CColor(255, 255, 255)}, {5, 0, CColor()},
    };
    for (const Face& face : faces) {
        SCOPED_TRACE(face.polygon);
        const CPolygon& polygon = cube.polygons[face.polygon];
        EXPECT_EQ(polygon.hasColor, face.hasColor);
        EXPECT_EQ(polygon.color.r, face.color.r);
        EXPECT_EQ(polygon.color.g, face.color.g);
        EXPECT_EQ(polygon.color.b, face.color.b);
        if (face.polygon != 4) {
            EXPECT_EQ(polygon.texture, nullptr);
        }
    }
    // Planes are computed: the textured face looks along -z.
    EXPECT_NEAR(textured.normal.z, -1.0f, kTolerance);
}

TEST_F(DemoModelsTest, BallIsTheUnitSphere)
{
    CMesh ball;
    BuildBallModel(ball);
    // The counts fit a closed surface of triangles: 32 faces share 32 * 3 / 2 = 48 edges, and 18 -
    // 48 + 32 = 2.
    ASSERT_EQ(ball.vertexCount, 18);
    ASSERT_EQ(ball.polygonCount, 32);
    // A coordinate of sqrt(0.5), about 0.7071, is that of a point 45 degrees round a unit circle.
    EXPECT_NEAR(ball.vertices[2].position.x, std::sqrt(0.5f), kTolerance);
    EXPECT_EQ(ball.vertices[2].color.g, 217);
    EXPECT_EQ(ball.polygons[0].hasColor, 0);
}

TEST_F(DemoModelsTest, EveryRoomFaceLooksIntoTheRoom)
{
    CMesh room;
    BuildRoomModel(room);
    ASSERT_EQ(room.vertexCount, 13);
    ASSERT_EQ(room.polygonCount, 10);
    // The centre of the room lies in front of every wall and of every face of the small
    // pyramid on the floor.
    const CVector centre(0, 0, 0);
    for (int i = 0; i < room.polygonCount; ++i) {
        SCOPED_TRACE(i);
        const CPolygon& polygon = room.polygons[i];
        EXPECT_EQ(polygon.hasColor, 1);
        EXPECT_NEAR(polygon.normal.LengthSquared(), 1.0f, 1e-5f);
        // Any corner serves as the point on the plane, since moving along a flat face does not
        // change the dot product with its normal. A positive result puts the centre on the side
        // the normal points to.
        const CVector toCentre = centre.Subtract(room.vertices[polygon.vertexIndices[0]].position);
        EXPECT_GT(toCentre.Dot(polygon.normal), 0.0f);
    }
}

TEST_F(DemoModelsTest, RoomSlantedWallIsPolygonZero)
{
    CMesh room;
    BuildRoomModel(room);
    const CPolygon& wall = room.polygons[0];
    ASSERT_EQ(wall.cornerCount, 4);
    const int corners[4] = {0, 1, 2, 3};
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(wall.vertexIndices[j], corners[j]);
    // (P0 - P1) x (P2 - P1) = (100, 0, -50) x (0, -100, 0) = (-5000, 0, -10000).
    const float s = 1.0f / std::sqrt(5.0f);
    // The cross product has length 5000 * sqrt(5), so dividing by it gives (-1, 0, -2) / sqrt(5),
    // about (-0.447, 0, -0.894). Listing the corners the other way round would flip both signs,
    // which is why their order is checked first.
    EXPECT_NEAR(wall.normal.x, -s, kTolerance);
    EXPECT_NEAR(wall.normal.y, 0.0f, kTolerance);
    EXPECT_NEAR(wall.normal.z, -2.0f * s, kTolerance);
    EXPECT_EQ(wall.color.b, 255);
    EXPECT_EQ(room.polygons[9].color.g, 112);
}

TEST_F(DemoModelsTest, PyramidFrontFaceCarriesTheFaceTexture)
{
    CMesh pyramid;
    BuildPyramidModel(pyramid);
    ASSERT_EQ(pyramid.vertexCount, 5);
    ASSERT_EQ(pyramid.polygonCount, 5);

    const CPolygon& front = pyramid.polygons[0];
    ASSERT_NE(front.texture, nullptr);
    EXPECT_EQ(front.texture, g_textureTable.Find("trface1"));
    struct Corner {
        int vertex;
        float u, v;
    };
    // Texture coordinates belong to the polygon's corners, not to the mesh's vertices, so they are
    // indexed by j. Vertex 0 gets the middle of the texture's width at v 0.9, the other two its
    // sides at v 0.1.
    const Corner corners[3] = {{0, 0.5f, 0.9f}, {1, 1.0f, 0.1f}, {2, 0.0f, 0.1f}};
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(front.vertexIndices[j], corners[j].vertex);
        EXPECT_EQ(front.texCoords[j].u, corners[j].u);
        EXPECT_EQ(front.texCoords[j].v, corners[j].v);
    }
    for (int i = 0; i < pyramid.polygonCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pyramid.polygons[i].hasColor, 0);
        if (i > 0) {
            EXPECT_EQ(pyramid.polygons[i].texture, nullptr);
        }
        // The body's centre lies behind every face.
        const CVector inside(0, -0.5f, 0);
        // This is the room's test with the sign reversed: a point within the solid must give a
        // negative dot product, so every normal points outwards.
        const CVector toInside = inside.Subtract(pyramid.vertices[pyramid.polygons[i].vertexIndices[0]].position);
        EXPECT_LT(toInside.Dot(pyramid.polygons[i].normal), 0.0f);
    }
    // The last polygon is the four-cornered one, while the front face has three corners.
    EXPECT_EQ(pyramid.polygons[4].cornerCount, 4);
    EXPECT_EQ(pyramid.vertices[3].color.g, 0);
    EXPECT_EQ(pyramid.vertices[4].color.b, 255);
    EXPECT_EQ(pyramid.vertices[4].color.r, 0);
}

} // namespace
