/*
 * Checks the renderer's state, its matrices and its lifetime by asking OpenGL what it holds and by
 * reading back pixels. Tests of state take a ready renderer from CGlTestContext; most tests of
 * lifetime build a surface and a renderer by hand, so that they decide when each one is
 * initialized, shut down and destroyed. There the surface is declared before the renderer, because
 * locals die in reverse order and the renderer still needs its surface while it goes. The globals
 * g_renderer and g_textureTable are shared by the tests, so each hand-built test must end with no
 * pointer or texture name left over from its own context.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

#include "GlTestContext.h"
#include "math/ObjectFrame.h"
#include "texture/TextureTable.h"

namespace {

constexpr float kFocalTolerance = 1e-3f;

// Red sits in the low byte of rgb, green in the next and blue in the third: 0x0000FF is pure red,
// and 0xFF102030 gives red 0x30, green 0x20 and blue 0x10. The top byte is ignored, so even that
// last case expects alpha 0.
struct ClearCase {
    uint32_t rgb;
    uint8_t r, g, b;
};

class ClearTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearTest, ClearsToTheColourWithAlphaZero)
{
    const ClearCase& c = GetParam();
    CGlTestContext gl(16, 16);
    gl.Renderer().Clear(c.rgb);
    // Two opposite corners and one pixel inside, so that a clear confined to part of the 16 by 16
    // surface would be noticed.
    for (const auto& [x, y] : {std::pair{0, 0}, {15, 15}, {7, 9}}) {
        const CGlTestContext::Pixel p = gl.ReadPixel(x, y);
        EXPECT_EQ(p.r, c.r);
        EXPECT_EQ(p.g, c.g);
        EXPECT_EQ(p.b, c.b);
        EXPECT_EQ(p.a, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, ClearTest,
                         ::testing::Values(ClearCase{0x808080, 128, 128, 128}, ClearCase{0, 0, 0, 0},
                                           ClearCase{0x0000FF, 255, 0, 0}, ClearCase{0x00FF00, 0, 255, 0},
                                           ClearCase{0xFF0000, 0, 0, 255},
                                           ClearCase{0xFF102030, 0x30, 0x20, 0x10}));

TEST(OpenGLRendererTest, PerspectiveGivesTheFocalLengthAndViewport)
{
    CGlTestContext gl(300, 400);
    gl.Renderer().SetPerspective(90.0f, 0.1f, 1000.0f);
    // The focal length is in pixels, half the height over the tangent of half the angle: 200 / tan
    // 45 degrees = 200. Taken from the width it would be 150, so the unequal sides prove that the
    // angle is the vertical one.
    EXPECT_NEAR(gl.Renderer().focalLength, 200.0f, kFocalTolerance);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 300);
    EXPECT_EQ(viewport[3], 400);
    // Matrix calls act on whichever stack is selected. Were the projection left selected, the next
    // camera or object transform would be written into it.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST(OpenGLRendererTest, FieldOfViewIsPerspectiveWithTheDefaultRange)
{
    CGlTestContext gl(120, 80);
    GLfloat expected[16];
    GLfloat actual[16];
    gl.Renderer().SetPerspective(45.0f, 0.1f, 1000.0f);
    const float expectedFocal = gl.Renderer().focalLength;
    glGetFloatv(GL_PROJECTION_MATRIX, expected);
    // Another angle and depth range in between, so that the match below can only come from
    // SetFieldOfView putting back 0.1 to 1000 itself, not from values left by the first call.
    gl.Renderer().SetPerspective(70.0f, 1.0f, 10.0f);
    gl.Renderer().SetFieldOfView(45.0f);
    glGetFloatv(GL_PROJECTION_MATRIX, actual);
    // Compared exactly: the same angle, range and viewport must go through the same arithmetic, so
    // there is no rounding to allow for.
    EXPECT_EQ(gl.Renderer().focalLength, expectedFocal);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(actual[i], expected[i]) << i;
}

struct StateCase {
    const char* name;
    GLenum query;
    GLint expected;  // for capabilities: 1 enabled, 0 disabled
    bool capability;
};

TEST(OpenGLRendererTest, InitializeSetsTheDocumentedState)
{
    CGlTestContext gl(8, 8);
    const StateCase cases[] = {
        {"cull face", GL_CULL_FACE, 1, true},
        {"depth test", GL_DEPTH_TEST, 1, true},
        {"blend", GL_BLEND, 1, true},
        {"colour material", GL_COLOR_MATERIAL, 0, true},
        {"stencil test", GL_STENCIL_TEST, 0, true},
        {"clip plane 0", GL_CLIP_PLANE0, 0, true},
        {"front face", GL_FRONT_FACE, GL_CW, false},
        {"depth function", GL_DEPTH_FUNC, GL_LEQUAL, false},
        {"blend source", GL_BLEND_SRC, GL_SRC_ALPHA, false},
        {"blend destination", GL_BLEND_DST, GL_ONE_MINUS_SRC_ALPHA, false},
        {"shading", GL_SHADE_MODEL, GL_SMOOTH, false},
        {"depth writes", GL_DEPTH_WRITEMASK, GL_TRUE, false},
    };
    for (const StateCase& c : cases) {
        // Capabilities are on or off and are read with glIsEnabled; the other entries hold an enum
        // or a flag and need glGetIntegerv.
        GLint value = 0;
        if (c.capability)
            value = glIsEnabled(c.query);
        else
            glGetIntegerv(c.query, &value);
        EXPECT_EQ(value, c.expected) << c.name;
    }
    // Starts at ones, so a query that wrote nothing would fail the check for zeros.
    GLfloat clearColour[4] = {1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    for (GLfloat channel : clearColour)
        EXPECT_EQ(channel, 0.0f);
    EXPECT_TRUE(gl.Renderer().IsFrontFaceClockwise());
    EXPECT_FALSE(gl.Renderer().renderingToTarget);
    EXPECT_EQ(gl.Renderer().GetApiType(), 1);
}

TEST(OpenGLRendererTest, FindsEveryExtensionEntryPointAndACompleteFramebuffer)
{
    CGlTestContext gl(8, 8);
    const COpenGLRenderer& r = gl.Renderer();
    // The entry points have different function types; the casts let one loop check them all, and a
    // failure prints the index in this list.
    const void* entries[] = {
        reinterpret_cast<const void*>(r.glMultiTexCoord2f),
        reinterpret_cast<const void*>(r.glActiveTextureARB),
        reinterpret_cast<const void*>(r.glGenFramebuffersEXT),
        reinterpret_cast<const void*>(r.glBindFramebufferEXT),
        reinterpret_cast<const void*>(r.glGenRenderbuffersEXT),
        reinterpret_cast<const void*>(r.glBindRenderbufferEXT),
        reinterpret_cast<const void*>(r.glRenderbufferStorageEXT),
        reinterpret_cast<const void*>(r.glFramebufferRenderbufferEXT),
        reinterpret_cast<const void*>(r.glFramebufferTexture2DEXT),
        reinterpret_cast<const void*>(r.glCheckFramebufferStatusEXT),
        reinterpret_cast<const void*>(r.glDeleteFramebuffersEXT),
        reinterpret_cast<const void*>(r.glDeleteRenderbuffersEXT),
    };
    for (size_t i = 0; i < sizeof(entries) / sizeof(entries[0]); ++i)
        EXPECT_NE(entries[i], nullptr) << i;
    EXPECT_NE(r.framebuffer, 0u);
    EXPECT_NE(r.renderbuffer, 0u);
    EXPECT_TRUE(g_textureTable.lightmapTarget.usable);
    // Room for many lit lightmaps side by side.
    EXPECT_EQ(g_textureTable.lightmapTarget.width, 2048);
    EXPECT_EQ(g_textureTable.lightmapTarget.height, 2048);
    // Starts at -1 so that the 0 must come from the query. Framebuffer 0 is the surface's own, so
    // drawing right after Initialize lands there and not in the lightmap target.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(bound, 0);
}

// The offscreen surface, counting how often its context is deleted.
class CCountingSurface : public COffscreenSurface {
public:
    using COffscreenSurface::COffscreenSurface;
    int deletions = 0;
    void DeleteContext() override
    {
        // A call without a context is not counted, so deletions is the number of contexts really
        // released, however often the renderer asks.
        if (HasContext())
            ++deletions;
        COffscreenSurface::DeleteContext();
    }
};

TEST(OpenGLRendererTest, ShutdownTwiceReleasesOnce)
{
    CCountingSurface surface(8, 8);
    COpenGLRenderer renderer;
    g_renderer = &renderer;
    renderer.Initialize(&surface);
    ASSERT_TRUE(renderer.glContext);
    ASSERT_EQ(renderer.deviceContext, &surface);
    renderer.Shutdown();
    EXPECT_EQ(surface.deletions, 1);
    EXPECT_FALSE(renderer.glContext);
    EXPECT_EQ(renderer.deviceContext, nullptr);
    EXPECT_EQ(renderer.framebuffer, 0u);
    EXPECT_EQ(renderer.renderbuffer, 0u);
    EXPECT_FALSE(g_textureTable.lightmapTarget.usable);
    EXPECT_FALSE(surface.HasContext());
    renderer.Shutdown();
    EXPECT_EQ(surface.deletions, 1);
    g_renderer = nullptr;
}

TEST(OpenGLRendererTest, DestructorClearsTheGlobalRendererPointingAtIt)
{
    // Outside the inner block, so that the surface outlives the renderer and can still be asked
    // whether its context is gone.
    COffscreenSurface surface(8, 8);
    {
        COpenGLRenderer renderer;
        renderer.Initialize(&surface);
        g_renderer = &renderer;
    }
    EXPECT_EQ(g_renderer, nullptr);
    EXPECT_FALSE(surface.HasContext());
}

// At program exit the texture table can be destroyed before the renderer: the renderer's
// destructor deletes only its own objects and context and leaves the table's textures.
TEST(OpenGLRendererTest, DestructorLeavesTheTextureTableAlone)
{
    CCountingSurface surface(8, 8);
    CTexture& target = g_textureTable.lightmapTarget;
    GLuint targetName = 0;
    {
        COpenGLRenderer renderer;
        g_renderer = &renderer;
        renderer.Initialize(&surface);
        ASSERT_TRUE(target.usable);
        targetName = target.glTexture;
        ASSERT_NE(targetName, 0u);
    }
    EXPECT_EQ(g_renderer, nullptr);
    EXPECT_EQ(surface.deletions, 1);
    EXPECT_EQ(target.glTexture, targetName);
    EXPECT_EQ(target.uploaded, 1);
    EXPECT_EQ(target.usable, 1);
    // The name went with the context.
    target.glTexture = 0;
    // The table is global. With these flags left at 1, a later test in the same process would take
    // the target for an uploaded texture, although its name no longer exists in any context.
    target.uploaded = 0;
    target.usable = 0;
}

TEST(OpenGLRendererTest, InitializingAgainReplacesTheContext)
{
    // The sizes differ, and the second is not square, so width and height show which surface the
    // renderer now uses and that they are not swapped.
    CCountingSurface first(8, 8);
    CCountingSurface second(16, 12);
    COpenGLRenderer renderer;
    g_renderer = &renderer;
    renderer.Initialize(&first);
    renderer.Initialize(&second);
    EXPECT_EQ(first.deletions, 1);
    EXPECT_EQ(renderer.window, &second);
    EXPECT_EQ(renderer.width, 16);
    EXPECT_EQ(renderer.height, 12);
    EXPECT_NE(renderer.framebuffer, 0u);
    renderer.Clear(0x0000FF);
    renderer.Present();  // finishes drawing into the surface's buffer
    // 0x0000FF clears to red, and the first byte of the buffer is the red of its first pixel, so
    // 255 shows that the drawing went to the second surface.
    EXPECT_EQ(second.GetPixels()[0], 255);
    renderer.Shutdown();
    EXPECT_EQ(second.deletions, 1);
    g_renderer = nullptr;
}

TEST(OpenGLRendererTest, FreshRendererIsHarmlessWithoutAContext)
{
    // With a null surface no context is created. Present and Shutdown have nothing to compare
    // afterwards; the test passes if they return without crashing.
    COpenGLRenderer renderer;
    renderer.Initialize(nullptr);
    EXPECT_FALSE(renderer.glContext);
    EXPECT_EQ(renderer.focalLength, 0.0f);
    renderer.Present();
    renderer.Shutdown();
}

TEST(OpenGLRendererTest, SampleTriangleHasItsThreeColouredCorners)
{
    CGlTestContext gl(64, 64);
    const CObjectFrame camera = IdentityFrameAt(CVector(0.0f, 0.0f, -2.0f));
    gl.Renderer().Clear(0);
    gl.SetCamera(camera);
    gl.Renderer().DrawSampleTriangle();
    struct Corner {
        CVector point;
        int channel;  // 0 red, 1 green, 2 blue
    };
    // Each probe lies near one corner, where that corner's colour far outweighs the other two: its
    // channel must exceed 200 while the others stay below 55.
    const Corner corners[] = {
        {CVector(0.8f, 0.9f, 0.0f), 0},
        {CVector(-0.9f, 0.9f, 0.0f), 1},
        {CVector(-0.9f, -0.8f, 0.0f), 2},
    };
    for (const Corner& c : corners) {
        int x = 0;
        int y = 0;
        ASSERT_TRUE(gl.WorldToPixel(camera, c.point, x, y));
        const CGlTestContext::Pixel p = gl.ReadPixel(x, y);
        const uint8_t channels[3] = {p.r, p.g, p.b};
        for (int i = 0; i < 3; ++i) {
            if (i == c.channel)
                EXPECT_GT(channels[i], 200) << "corner channel " << c.channel;
            else
                EXPECT_LT(channels[i], 55) << "corner channel " << c.channel << " other " << i;
        }
    }
    // This point is across the line from the red corner to the blue one, so it must keep the black
    // of the clear. It would be coloured if the whole square were filled.
    int x = 0;
    int y = 0;
    ASSERT_TRUE(gl.WorldToPixel(camera, CVector(0.5f, -0.5f, 0.0f), x, y));
    const CGlTestContext::Pixel outside = gl.ReadPixel(x, y);
    EXPECT_EQ(outside.r + outside.g + outside.b, 0);
}

}  // namespace
