#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestPolygon.h"
#include "texture/Texture.h"

namespace {

constexpr float kExact = 1e-6f;
constexpr float kCoordTolerance = 1e-5f;

const std::vector<CVector> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
const std::vector<CVector> kDemoWall = {{5, 0, 0}, {20, 5, 0}, {25, 15, 0}, {15, 20, 0}, {0, 15, 0}};

void ExpectVector(const CVector& actual, const CVector& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A polygon with lightmap index 0 laid out on its own texture.
struct LitPolygon {
    CTestPolygon shape;
    CTexture texture;
    CTexture* lightmaps[1] = {&texture};

    explicit LitPolygon(const std::vector<CVector>& corners, float texelsPerUnit) : shape(corners)
    {
        shape.polygon.lightmapIndex = 0;
        shape.polygon.BuildLightmap(shape.Vertices(), lightmaps, texelsPerUnit);
    }
    const CPolygon& Polygon() const { return shape.polygon; }
};

TEST(PolygonLightmapTest, SquareGetsThirtyTwoTexelsAnchoredAtCornerZero)
{
    LitPolygon square(kSquare, 2.0f);
    const CPolygon& p = square.Polygon();
    EXPECT_EQ(square.texture.width, 32);
    EXPECT_EQ(square.texture.height, 32);
    EXPECT_EQ(square.texture.dynamic, 1);
    EXPECT_EQ(square.texture.mipmaps, 0);
    EXPECT_FLOAT_EQ(square.texture.texelsPerUnit, 2.0f);
    ExpectVector(p.lightmapOrigin, CVector(-0.5f, 10.5f, 0.0f), kExact);
    ExpectVector(p.lightmapAxisU, CVector(0.0f, -0.0625f, 0.0f), kExact);
    ExpectVector(p.lightmapAxisV, CVector(0.0625f, 0.0f, 0.0f), kExact);
    const CTexCoord expected[4] = {{0.65625f, 0.03125f}, {0.65625f, 0.65625f}, {0.03125f, 0.65625f},
                                   {0.03125f, 0.03125f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(p.lightmapCoords[i].u, expected[i].u, kExact) << "corner " << i;
        EXPECT_NEAR(p.lightmapCoords[i].v, expected[i].v, kExact) << "corner " << i;
    }
}

TEST(PolygonLightmapTest, DemoWallGetsSixtyFourTexelsAnchoredAtCornerZero)
{
    LitPolygon wall(kDemoWall, 2.0f);
    const CPolygon& p = wall.Polygon();
    EXPECT_EQ(wall.texture.width, 64);
    EXPECT_EQ(wall.texture.height, 64);
    // Anchored at corner 0: the u axis runs along the edge that ends there.
    CVector edge = kDemoWall[0].Subtract(kDemoWall[4]);
    edge.Normalize();
    ExpectVector(p.lightmapAxisU, edge.Scale(2.0f / 64.0f), kExact);
    // Corner 0 sits one texel in from the border of both axes.
    float u = 0, v = 0;
    p.GetLightmapCoords(kDemoWall[0], u, v);
    EXPECT_GT(u, 0.0f);
    EXPECT_NEAR(v, 1.0f / 64.0f, kCoordTolerance);
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(p.lightmapCoords[i].u, 1.0f / 64.0f - kCoordTolerance) << "corner " << i;
        EXPECT_GE(p.lightmapCoords[i].v, 1.0f / 64.0f - kCoordTolerance) << "corner " << i;
        EXPECT_LE(p.lightmapCoords[i].u, 0.77f) << "corner " << i;
        EXPECT_LE(p.lightmapCoords[i].v, 0.77f) << "corner " << i;
    }
}

// Sizes of layouts: powers of two with the margin, at least 4 texels, or the fallback.
struct SizeCase {
    std::string name;
    std::vector<CVector> corners;
    float texelsPerUnit;
    int width;
    int height;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class LightmapSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(LightmapSizeTest, Size)
{
    const SizeCase& c = GetParam();
    LitPolygon lit(c.corners, c.texelsPerUnit);
    EXPECT_EQ(lit.texture.width, c.width);
    EXPECT_EQ(lit.texture.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LightmapSizeTest,
    testing::Values(
        // The margin alone needs 2 units: at 1 texel per unit 4 texels, at 0.5 raised to 4.
        SizeCase{"TinyTriangle", {{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}}, 1.0f, 4, 4},
        SizeCase{"RaisedToMinimum", {{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}}, 0.5f, 4, 4},
        // 6 + 2 margin = 8 units at 4 texels: exactly 32; at 4.5 texels: 36 rounds up to 64.
        SizeCase{"ExactPowerOfTwo", {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}}, 4.0f, 32, 32},
        SizeCase{"RoundsUp", {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}}, 4.5f, 64, 64},
        // 10 + 2 margin = 12 units at 8/3 texels: 32.000001, which rounds to exactly 32 in
        // single precision, so no doubling to 64.
        SizeCase{"TexelCountInSinglePrecision", kSquare, 8.0f / 3.0f, 32, 32},
        // A 30 x 2 strip: every corner gives 4 x 32 texels, so corner 0 (u across the strip) stays.
        SizeCase{"Strip", {{0, 0, 0}, {30, 0, 0}, {30, 2, 0}, {0, 2, 0}}, 1.0f, 4, 32},
        SizeCase{"Collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 2.0f, 4, 4},
        SizeCase{"AllCornersEqual", {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}}, 2.0f, 4, 4},
        SizeCase{"ZeroTexelsPerUnit", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 0.0f, 4, 4},
        SizeCase{"Enormous", {{0, 0, 0}, {1e6f, 0, 0}, {1e6f, 1e6f, 0}}, 2.0f, 4, 4},
        // A 2500 x 1 parallelogram with 45-degree short edges: anchored on a long edge
        // 8192 x 8 texels; anchored on a short edge 4096 x 4096, 256 times as many.
        SizeCase{"LongParallelogramKeepsTheFewestTexels", {{0, 0, 0}, {2500, 0, 0}, {2501, 1, 0}, {1, 1, 0}},
                 2.0f, 8192, 8},
        // Sides beyond the largest buffer never fit, however few texels they have.
        SizeCase{"TooLongForAnyBuffer", {{0, 0, 0}, {10000, 0, 0}, {10000, 1, 0}, {0, 1, 0}}, 2.0f, 4, 4},
        // 3000 x 3000 units at 2 texels per unit: 8192 x 8192 at every corner, too many texels.
        SizeCase{"TooManyTexels", {{0, 0, 0}, {3000, 0, 0}, {3000, 3000, 0}, {0, 3000, 0}}, 2.0f, 4, 4},
        // 2000 x 2000: 4096 x 4096 texels, the largest that fits.
        SizeCase{"LargestThatFits", {{0, 0, 0}, {2000, 0, 0}, {2000, 2000, 0}, {0, 2000, 0}}, 2.0f, 4096, 4096}),
    [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

TEST(PolygonLightmapTest, NoAnchorMapsEveryPointToTheOrigin)
{
    const std::vector<std::vector<CVector>> degenerate = {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                                                          {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}}};
    for (const auto& corners : degenerate) {
        LitPolygon lit(corners, 2.0f);
        const CPolygon& p = lit.Polygon();
        ExpectVector(p.lightmapOrigin, corners[0], kExact);
        float u = 1, v = 1;
        p.GetLightmapCoords(CVector(100, -50, 7), u, v);
        EXPECT_EQ(u, 0.0f);
        EXPECT_EQ(v, 0.0f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p.lightmapCoords[i].u, 0.0f);
            EXPECT_EQ(p.lightmapCoords[i].v, 0.0f);
        }
    }
}

TEST(PolygonLightmapTest, StoredCornerCoordinatesAreClampedRawOnes)
{
    // In the concave arrowhead a corner lies behind the line of the anchoring edge.
    const std::vector<std::vector<CVector>> shapes = {kSquare, kDemoWall,
                                                      {{0, 0, 0}, {10, 5, 0}, {0, 10, 0}, {3, 5, 0}}};
    bool clamped = false;
    for (const auto& corners : shapes) {
        LitPolygon lit(corners, 2.0f);
        const CPolygon& p = lit.Polygon();
        for (int i = 0; i < p.cornerCount; ++i) {
            float u = 0, v = 0;
            p.GetLightmapCoords(corners[i], u, v);
            EXPECT_FLOAT_EQ(p.lightmapCoords[i].u, std::clamp(u, 0.0f, 1.0f));
            EXPECT_FLOAT_EQ(p.lightmapCoords[i].v, std::clamp(v, 0.0f, 1.0f));
            clamped = clamped || u < 0 || u > 1 || v < 0 || v > 1;
        }
    }
    EXPECT_TRUE(clamped);
}

TEST(PolygonLightmapTest, WithoutIndexOrCornersNothingIsLaidOut)
{
    CTestPolygon noIndex(kSquare);
    CTexture texture;
    CTexture* lightmaps[1] = {&texture};
    noIndex.polygon.BuildLightmap(noIndex.Vertices(), lightmaps, 2.0f);
    EXPECT_EQ(texture.pixels, nullptr);

    CPolygon noCorners;
    noCorners.lightmapIndex = 0;
    noCorners.BuildLightmap(noIndex.Vertices(), lightmaps, 2.0f);
    EXPECT_EQ(texture.pixels, nullptr);

    CTestPolygon noVertices(kSquare);
    noVertices.polygon.lightmapIndex = 0;
    noVertices.polygon.BuildLightmap(nullptr, lightmaps, 2.0f);
    EXPECT_EQ(texture.pixels, nullptr);
}

// Texel bytes (blue, green, red) at the texel holding lightmap coordinates (u, v).
const uint8_t* TexelAt(const CTexture& t, float u, float v)
{
    int x = std::min(int(u * t.width), t.width - 1);
    int y = std::min(int(v * t.height), t.height - 1);
    return t.pixels + (y * t.width + x) * 4;
}

TEST(PolygonLightmapTest, SpotBrightensAroundTheClickedPointOnly)
{
    LitPolygon wall(kDemoWall, 2.0f);
    const CPolygon& p = wall.Polygon();
    p.FillLightmap(CColor(128, 128, 128), wall.lightmaps);
    ASSERT_NE(wall.texture.pixels, nullptr);
    const CVector clicked(12, 10, 0);
    float u = 0, v = 0;
    p.GetLightmapCoords(clicked, u, v);
    wall.texture.dirty = 0;
    p.AddLightmapSpot(u, v, 3.0f, CColor(100, 0, 0), wall.lightmaps);
    EXPECT_EQ(wall.texture.dirty, 1);

    const uint8_t* centre = TexelAt(wall.texture, u, v);
    EXPECT_GT(centre[2], 128 + 80);  // red
    EXPECT_EQ(centre[1], 128);
    EXPECT_EQ(centre[0], 128);
    // Half the radius away the spot adds about half its colour.
    float hu = 0, hv = 0;
    p.GetLightmapCoords(clicked.Add(CVector(0, 1.5f, 0)), hu, hv);
    const uint8_t* half = TexelAt(wall.texture, hu, hv);
    EXPECT_NEAR(half[2], 128 + 50, 15);
    // Beyond the radius nothing changes.
    float fu = 0, fv = 0;
    p.GetLightmapCoords(clicked.Add(CVector(4, 0, 0)), fu, fv);
    EXPECT_EQ(TexelAt(wall.texture, fu, fv)[2], 128);
}

TEST(PolygonLightmapTest, PaintingWithoutIndexOrArrayDoesNothing)
{
    LitPolygon wall(kDemoWall, 2.0f);
    wall.Polygon().FillLightmap(CColor(10, 20, 30), wall.lightmaps);
    CPolygon unlit;
    wall.texture.dirty = 0;
    unlit.FillLightmap(CColor(200, 200, 200), wall.lightmaps);
    unlit.AddLightmapSpot(0.5f, 0.5f, 3.0f, CColor(200, 200, 200), wall.lightmaps);
    wall.Polygon().FillLightmap(CColor(200, 200, 200), nullptr);
    wall.Polygon().AddLightmapSpot(0.5f, 0.5f, 3.0f, CColor(200, 200, 200), nullptr);
    EXPECT_EQ(wall.texture.dirty, 0);
    EXPECT_EQ(TexelAt(wall.texture, 0.5f, 0.5f)[0], 30);
}

}  // namespace
