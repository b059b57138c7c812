#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "GlTestContext.h"
#include "SolidTexture.h"
#include "TestPolygon.h"
#include "math/ObjectFrame.h"
#include "texture/Texture.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;
const CColor kInk(255, 255, 0);
const CColor kShadow(0, 0, 80);

// Pixels from the top-left corner: the view's corners, one left of and above it (only
// their shadows show), beyond it, a run and a lone pixel.
const std::vector<int16_t> kPixels = {0,  0,  kWidth - 1, kHeight - 1, -1, -1, -1, 10, 12, -1, -2, 4, kWidth, 3,
                                      10, 20, 11,         20,          12, 20, 13, 21, 30, 5};

TEST(OverlayPixels, EachPixelInItsColourOverItsShadowAndNothingElse)
{
    CGlTestContext gl(kWidth, kHeight);
    gl.Renderer().Clear(0x404040);
    gl.Renderer().DrawOverlayPixels(kPixels.data(), static_cast<int>(kPixels.size() / 2), kInk, kShadow);
    std::set<std::pair<int, int>> ink;
    for (size_t i = 0; i < kPixels.size(); i += 2)
        ink.insert({kPixels[i], kPixels[i + 1]});
    const std::vector<uint8_t> rgba = gl.ReadRgba();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            CColor expected(64, 64, 64);
            if (ink.count({x, y}))
                expected = kInk;
            else if (ink.count({x - 1, y - 1}))
                expected = kShadow;
            const uint8_t* p = &rgba[4 * ((kHeight - 1 - y) * kWidth + x)];
            ASSERT_EQ(p[0], expected.r) << x << ", " << y;
            ASSERT_EQ(p[1], expected.g) << x << ", " << y;
            ASSERT_EQ(p[2], expected.b) << x << ", " << y;
        }
}

// Texture units, bindings, environments, the alpha test and the unpack alignment are as
// before, and what the renderer draws next is textured as it asks.
TEST(OverlayPixels, LeavesTheTextureStateAsItFoundIt)
{
    CGlTestContext gl(kWidth, kHeight);
    CTexture texture;
    MakeSolidTexture(texture, 1, CColor(200, 40, 40), 255);
    CTestPolygon square{{CVector(1, 1, 0), CVector(-1, 1, 0), CVector(-1, -1, 0), CVector(1, -1, 0)},
                        {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
                        &texture};
    const CObjectFrame camera = IdentityFrameAt(CVector(0.0f, 0.0f, -1.0f));
    gl.Renderer().Clear(0);
    gl.SetCamera(camera);
    gl.Renderer().DrawPolygons(&square.polygon, 1, square.Vertices(), nullptr, 255, nullptr, nullptr, true, nullptr,
                               nullptr, nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    GLint boundBefore = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundBefore);
    ASSERT_EQ(static_cast<GLuint>(boundBefore), texture.glTexture);

    gl.Renderer().DrawOverlayPixels(kPixels.data(), static_cast<int>(kPixels.size() / 2), kInk, kShadow);

    GLint value = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, boundBefore);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), GL_FALSE);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    EXPECT_EQ(value, 4);

    // Drawn again over the overlay's run at (10..12, 20): the texture, not the overlay's
    // mask (the square covers the view's middle 30 columns).
    gl.SetCamera(camera);
    gl.Renderer().DrawPolygons(&square.polygon, 1, square.Vertices(), nullptr, 255, nullptr, nullptr, true, nullptr,
                               nullptr, nullptr);
    const CGlTestContext::Pixel inRun = gl.ReadPixel(11, kHeight - 1 - 20);
    EXPECT_EQ(inRun.r, 200);
    EXPECT_EQ(inRun.g, 40);
    EXPECT_EQ(inRun.b, 40);
}

}  // namespace
