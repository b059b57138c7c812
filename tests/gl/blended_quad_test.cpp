/*
 * Draws a quad with up to two one-colour textures and compares the middle pixel with a result
 * worked out for the combine mode. The parameterised test takes its texture formats, vertex colour
 * and expected pixel from a table, and for the fixed renderer also reads back the OpenGL texture
 * state the draw leaves. A separate test compares two whole images to pin down a mode outside the
 * table.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "GlTestContext.h"
#include "SolidTexture.h"
#include "math/ObjectFrame.h"
#include "texture/Texture.h"

namespace {

constexpr int kSize = 32;
// Leaves room for rounding in 8-bit channels: 100 * 128 / 255 is 50.2, expected as 50.
constexpr int kColourTolerance = 3;
constexpr int kColourFormat = 1;
constexpr int kAlphaFormat = 3;

struct BlendedQuadCase {
    const char* name;
    int mode;
    int firstFormat;   // 0 = no first texture
    int secondFormat;  // 0 = no second texture
    CColor colour;
    uint8_t alpha;
    CColor expected;
    uint8_t expectedAlpha;
};

class BlendedQuadTest : public ::testing::TestWithParam<BlendedQuadCase> {};

// First texture (200, 100, 50) with alpha 200, second (128, 255, 64) with alpha 100.
TEST_P(BlendedQuadTest, CombinesTheTexturesByMode)
{
    const BlendedQuadCase& c = GetParam();
    CGlTestContext gl(kSize, kSize);
    CTexture first;
    CTexture second;
    // Both textures are made even when the case has format 0; the draw then gets a null pointer in
    // place of that texture.
    MakeSolidTexture(first, c.firstFormat, CColor(200, 100, 50), 200);
    MakeSolidTexture(second, c.secondFormat, CColor(128, 255, 64), 100);
    gl.Active().Clear(0);
    gl.SetCamera(IdentityFrameAt(CVector(0.0f, 0.0f, -1.0f)));
    gl.Active().SetBlendMode(kBlendNone);
    gl.Active().DrawBlendedQuad(c.colour, c.alpha, c.firstFormat ? &first : nullptr,
                                  c.secondFormat ? &second : nullptr, c.mode);
    const CGlTestContext::Pixel p = gl.ReadPixel(kSize / 2, kSize / 2);
    EXPECT_NEAR(p.r, c.expected.r, kColourTolerance);
    EXPECT_NEAR(p.g, c.expected.g, kColourTolerance);
    EXPECT_NEAR(p.b, c.expected.b, kColourTolerance);
    EXPECT_NEAR(p.a, c.expectedAlpha, kColourTolerance);

    // The fixed-function renderer's texture units are left off and unbound.
    if (gl.Kind() != ERendererKind::kFixed)
        return;
    // Read before the loop below, which changes the active unit itself.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    // Unit 0 comes last so that it is the active one again afterwards.
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
        glActiveTexture(unit);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        // Should the query fail, -1 stays and cannot pass for the unbound name 0.
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        if (c.firstFormat) {  // without a first texture no texture state is touched
            EXPECT_EQ(bound, 0);
        }
    }
}

// In modulateTwo the second texture alone shows: (128, 255, 64) times (255, 128, 255) / 255 is
// (128, 128, 64). In shapeTwo the shape is 200 - 100 * 64 / 255 = 175, so green is 128 * 175 / 255
// = 88, and the result's alpha is the second texture's 100. With one shape, 200 scales the colour
// and the vertex alpha 64 is kept.
INSTANTIATE_TEST_SUITE_P(
    Modes, BlendedQuadTest,
    ::testing::Values(
        // Mode 0: unit 1 multiplies its own texture by the vertex colour.
        BlendedQuadCase{"modulateTwo", 0, kColourFormat, kColourFormat, CColor(255, 128, 255), 255,
                        CColor(128, 128, 64), 255},
        BlendedQuadCase{"modulateOne", 0, kColourFormat, 0, CColor(255, 128, 255), 128, CColor(200, 50, 50), 128},
        // Mode 1: colour times the alpha shape, 200 blended toward 100 by the vertex alpha 64.
        BlendedQuadCase{"shapeTwo", 1, kAlphaFormat, kAlphaFormat, CColor(255, 128, 64), 64, CColor(175, 88, 44),
                        100},
        BlendedQuadCase{"shapeOne", 1, kAlphaFormat, 0, CColor(255, 128, 64), 64, CColor(200, 100, 50), 64},
        BlendedQuadCase{"noFirstTexture", 1, 0, kAlphaFormat, CColor(10, 20, 30), 40, CColor(10, 20, 30), 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlendedQuadOtherModeTest, OtherModesKeepTheLastCombineFunctions)
{
    CGlTestContext gl(kSize, kSize);
    CTexture first;
    CTexture second;
    MakeSolidTexture(first, kAlphaFormat, CColor(), 200);
    MakeSolidTexture(second, kAlphaFormat, CColor(), 100);
    gl.SetCamera(IdentityFrameAt(CVector(0.0f, 0.0f, -1.0f)));
    gl.Active().SetBlendMode(kBlendNone);
    const CColor colour(255, 128, 64);
    gl.Active().Clear(0);
    // Has to come before the draw in mode 7, which is expected to reuse the combine functions set
    // here.
    gl.Active().DrawBlendedQuad(colour, 64, &first, &second, 1);
    const std::vector<uint8_t> shaped = gl.ReadRgba();
    // Without this clear, pixels of the first draw could pass for the second's.
    gl.Active().Clear(0);
    gl.Active().DrawBlendedQuad(colour, 64, &first, &second, 7);
    EXPECT_EQ(gl.ReadRgba(), shaped);
}

}  // namespace
