#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FrameFloor.h"
#include "GlTestContext.h"

namespace {

// The frame benchmark's view size.
constexpr int kWidth = 622;
constexpr int kHeight = 427;

class FrameFloorTest : public ::testing::Test {
protected:
    CGlTestContext m_gl{kWidth, kHeight};
    CFrameFloor m_floor;

    // Pixels whose colour differs from the clear colour (black, alpha 0).
    size_t DrawnPixels() const
    {
        const std::vector<uint8_t> rgba = m_gl.ReadRgba();
        size_t drawn = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i] != 0 || rgba[i + 1] != 0 || rgba[i + 2] != 0 || rgba[i + 3] != 0)
                ++drawn;
        return drawn;
    }
};

// A floor that draws nothing would make every frame measured against it look dear. The quad is
// the cheapest fill: state under which blending or the depth test would hide it must not, and the
// frame leaves both as it found them.
TEST_F(FrameFloorTest, TheQuadFrameFillsEveryPixelGrey)
{
    glBlendFunc(GL_ZERO, GL_ONE);
    glDepthFunc(GL_NEVER);
    for (bool on : {true, false}) {
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        on ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        m_floor.QuadFrame(m_gl.Surface());
        EXPECT_EQ(DrawnPixels(), static_cast<size_t>(kWidth) * kHeight) << on;
        const CGlTestContext::Pixel centre = m_gl.ReadPixel(kWidth / 2, kHeight / 2);
        EXPECT_EQ(centre.r, 128);
        EXPECT_EQ(centre.g, 128);
        EXPECT_EQ(centre.b, 128);
        EXPECT_EQ(glIsEnabled(GL_BLEND), on ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), on ? GL_TRUE : GL_FALSE);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
}

TEST_F(FrameFloorTest, TheEmptyFrameDrawsNothing)
{
    m_floor.QuadFrame(m_gl.Surface());
    m_floor.EmptyFrame(m_gl.Surface());
    EXPECT_EQ(DrawnPixels(), 0u);
}

// 100 draws are a 10 x 10 grid of quads over the whole view, 10 a row along its bottom.
TEST_F(FrameFloorTest, BatchedDrawsFillTheirShareOfTheView)
{
    m_floor.BatchedFrame(m_gl.Surface(), 100);
    EXPECT_EQ(DrawnPixels(), static_cast<size_t>(kWidth) * kHeight);
    m_floor.BatchedFrame(m_gl.Surface(), 10);
    const size_t drawn = DrawnPixels();
    const size_t bottomRow = static_cast<size_t>(kWidth) * kHeight / 10;
    EXPECT_GT(drawn, bottomRow * 9 / 10);
    EXPECT_LT(drawn, bottomRow * 11 / 10);
}

// The lit wall is textured at every pixel, and the frame leaves the state as it found it.
TEST_F(FrameFloorTest, TheLitWallFrameTexturesEveryPixel)
{
    m_floor.LitWallFrame(m_gl.Surface());
    EXPECT_EQ(DrawnPixels(), static_cast<size_t>(kWidth) * kHeight);
    // The texture and the lightmap vary from pixel to pixel along a row.
    const std::vector<uint8_t> rgba = m_gl.ReadRgba();
    const size_t row = static_cast<size_t>(kHeight / 2) * kWidth * 4;
    int changes = 0;
    for (int x = 1; x < kWidth; ++x)
        if (rgba[row + 4 * x] != rgba[row + 4 * (x - 1)])
            ++changes;
    EXPECT_GT(changes, kWidth / 2);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
        glActiveTexture(unit);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << unit - GL_TEXTURE0;
    }
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
}

}  // namespace
