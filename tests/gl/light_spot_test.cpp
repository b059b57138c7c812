#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "SolidTexture.h"
#include "TestPolygon.h"
#include "geometry/LightList.h"
#include "math/ObjectFrame.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

// One light's spot as the light pass draws it into the render target, read back from the
// target. The falloff levels are replaced by solid alpha textures, level i with alpha
// kLevelAlpha[i], so that a spot is a square of the quad's full size whose colour tells
// which levels it was drawn with and at which fraction; the stored lightmap is black, so
// the spot's colour is what was added.
constexpr float kTexelsPerUnit = 8.0f;
constexpr int kLevelAlpha[10] = {250, 230, 210, 190, 170, 150, 130, 110, 90, 70};
// Texels of a spot's square that are brighter than this count as lit.
constexpr int kLitThreshold = 4;
constexpr float kTexelTolerance = 0.75f;
constexpr float kColourTolerance = 3.0f;

struct SpotCase {
    std::string name;
    CVector position;  // in the wall's coordinates (light frame applied to world ones)
    float radius;
    float intensity;
    bool tiltedFrame;  // the wall drawn under a turned, moved object frame
    bool wide;         // an 8 x 2 wall with a 128 x 32 lightmap instead of the 4 x 4 one (64 x 64)
    int level;
    int secondLevel;  // -1: the level alone
};

void PrintTo(const SpotCase& c, std::ostream* os)
{
    *os << c.name;
}

class LightSpotTest : public ::testing::TestWithParam<SpotCase> {
protected:
    CGlTestContext gl{64, 64};
    // A wall at z = 0 facing the camera at (0, 0, -3): the distance of a light from its
    // plane is minus its z.
    CTestPolygon wall{GetParam().wide
                          ? std::vector<CVector>{CVector(4, 1, 0), CVector(-4, 1, 0), CVector(-4, -1, 0), CVector(4, -1, 0)}
                          : std::vector<CVector>{CVector(2, 2, 0), CVector(-2, 2, 0), CVector(-2, -2, 0), CVector(2, -2, 0)}};
    CTexture lightmap;
    CTexture* lightmaps[1] = {&lightmap};
    CLightList lights;
    CTexture levels[10];
    CTexture* savedLevels[10] = {};

    void SetUp() override
    {
        for (int i = 0; i < 10; ++i) {
            MakeSolidTexture(levels[i], 3, CColor(255, 255, 255), kLevelAlpha[i]);
            savedLevels[i] = g_textureTable.lightmapLevels[i];
            g_textureTable.lightmapLevels[i] = &levels[i];
        }
        wall.polygon.lightmapIndex = 0;
        wall.polygon.BuildLightmap(wall.Vertices(), lightmaps, kTexelsPerUnit);
        wall.polygon.FillLightmap(CColor(0, 0, 0), lightmaps);
        ASSERT_TRUE(g_textureTable.lightmapTarget.usable);
    }
    void TearDown() override
    {
        for (int i = 0; i < 10; ++i)
            g_textureTable.lightmapLevels[i] = savedLevels[i];
    }

    // The target's texels (RGB, bottom row first); the first lit lightmap of a frame is at
    // its lower-left corner.
    std::vector<uint8_t> ReadTarget() const
    {
        std::vector<uint8_t> texels(static_cast<size_t>(TargetWidth()) * g_textureTable.lightmapTarget.height * 3);
        glBindTexture(GL_TEXTURE_2D, g_textureTable.lightmapTarget.glTexture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return texels;
    }
    static int TargetWidth() { return g_textureTable.lightmapTarget.width; }
};

TEST_P(LightSpotTest, CentreSizeAndLevelsFollowTheLightsDistance)
{
    const SpotCase& c = GetParam();
    CObjectFrame frame = IdentityFrameAt(CVector(0, 0, 0));
    if (c.tiltedFrame) {
        frame = IdentityFrameAt(CVector(0.5f, -0.25f, 1.0f));
        frame.Rotate(90.0f, 0.0f, 0.0f, 1.0f);
        frame.Rotate(20.0f, 0.0f, 1.0f, 0.0f);
    }
    CLight& light = *lights.AddLight(true);
    light.position = frame.position.Add(frame.axis0.Scale(c.position.x))
                         .Add(frame.axis1.Scale(c.position.y))
                         .Add(frame.axis2.Scale(c.position.z));
    light.radius = c.radius;
    light.color = CColor(255, 255, 255);
    light.intensity = c.intensity;
    light.enabled = 1;
    light.type = 1;

    const CObjectFrame camera = IdentityFrameAt(CVector(0.0f, 0.0f, -3.0f));
    gl.Active().Clear(0);
    gl.SetCamera(camera);
    gl.Active().ApplyObjectFrame(&frame);
    gl.Active().DrawPolygons(&wall.polygon, 1, wall.Vertices(), nullptr, 255, lightmaps, nullptr, true, &lights,
                               nullptr, &frame);

    const std::vector<uint8_t> target = ReadTarget();
    const int kTargetSize = TargetWidth();
    int minX = kTargetSize, maxX = -1, minY = kTargetSize, maxY = -1;
    for (int y = 0; y < lightmap.height; ++y)
        for (int x = 0; x < lightmap.width; ++x)
            if (target[(y * kTargetSize + x) * 3] > kLitThreshold) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "no spot";

    // Centre at the lightmap coordinates of the light's foot point, in texels; half its
    // side sqrt(radius^2 - dist^2) world units.
    const float dist = -c.position.z;
    float u = 0.0f;
    float v = 0.0f;
    wall.polygon.GetLightmapCoords(CVector(c.position.x, c.position.y, 0.0f), u, v);
    EXPECT_NEAR((minX + maxX + 1) * 0.5f, u * lightmap.widthF, kTexelTolerance);
    EXPECT_NEAR((minY + maxY + 1) * 0.5f, v * lightmap.heightF, kTexelTolerance);
    const float halfSide = std::sqrt(c.radius * c.radius - dist * dist) * kTexelsPerUnit;
    EXPECT_NEAR((maxX - minX + 1) * 0.5f, halfSide, kTexelTolerance);
    EXPECT_NEAR((maxY - minY + 1) * 0.5f, halfSide, kTexelTolerance);

    // Colour: the light's scaled by (radius - dist) / radius * intensity, times the level's
    // alpha, blended toward the next level's by the truncated fraction of t = dist / radius * 10.
    const float t = dist / c.radius * 10.0f;
    const float fraction = c.secondLevel < 0 ? 0.0f : std::trunc((t - c.level) * 255.0f) / 255.0f;
    const float alpha = c.secondLevel < 0 ? kLevelAlpha[c.level] / 255.0f
                                          : (kLevelAlpha[c.secondLevel] * fraction +
                                             kLevelAlpha[c.level] * (1.0f - fraction)) / 255.0f;
    const float k = (c.radius - dist) / c.radius * c.intensity;
    const float channel = std::min(255.0f, std::trunc(255.0f * k)) * alpha;
    const int centreX = (minX + maxX) / 2;
    const int centreY = (minY + maxY) / 2;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(target[(centreY * kTargetSize + centreX) * 3 + i], channel, kColourTolerance) << "channel " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Distances, LightSpotTest,
    ::testing::Values(
        // In the plane: level 0 at fraction 0, the largest spot.
        SpotCase{"InThePlane", CVector(0.3f, -0.4f, 0.0f), 1.2f, 1.0f, false, false, 0, 1},
        // t = 2.5: level 2 blended halfway (fraction 127) toward level 3.
        SpotCase{"BetweenLevels", CVector(-0.6f, 0.5f, -0.5f), 2.0f, 1.0f, false, false, 2, 3},
        SpotCase{"BetweenLevelsEightAndNine", CVector(0.2f, 0.7f, -1.7f), 2.0f, 4.0f, false, false, 8, 9},
        // t = 9.5: level 9 alone.
        SpotCase{"LastTenthUsesLevelNineAlone", CVector(0.9f, 0.1f, -1.9f), 2.0f, 8.0f, false, false, 9, -1},
        // A lightmap twice as wide as high: the spot stays square and at its coordinates.
        SpotCase{"WideLightmap", CVector(1.5f, 0.1f, -0.4f), 1.0f, 1.0f, false, true, 4, 5},
        // The light given in world coordinates, the wall under a turned and moved frame.
        SpotCase{"LightFrameTurnsAndMovesTheLight", CVector(-0.6f, 0.5f, -0.5f), 2.0f, 1.0f, true, false, 2, 3}),
    [](const ::testing::TestParamInfo<SpotCase>& info) { return info.param.name; });

}  // namespace
