/*
 * Calls the renderer's state setters on a live GL context and checks what GL then holds. Some
 * tests first put GL into a state that differs from the expected one, so that a call without
 * effect is noticed; the stencil counting and clip plane tests draw instead and probe single
 * pixels. Every test builds its CGlTestContext before its first GL call, since queries and draws
 * need a current context.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <climits>

#include "GlTestContext.h"
#include "math/ObjectFrame.h"

namespace {

GLint GetInt(GLenum query)
{
    GLint value = 0;
    glGetIntegerv(query, &value);
    return value;
}

// A rectangle in normalised device coordinates (identity matrices) at depth z.
void FillRect(float x0, float y0, float x1, float y1, float z)
{
    // With identity matrices the vertices are clip coordinates already, with z from -1 (near) to 1
    // (far), so -0.5 lies in front of 0.5. The matrices set before are lost.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, z);
    glVertex3f(x1, y0, z);
    glVertex3f(x1, y1, z);
    glVertex3f(x0, y1, z);
    glEnd();
}

struct BlendCase {
    int code;
    bool enabled;
    GLint source;
    GLint destination;
};

class BlendModeTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendModeTest, SelectsTheFactorsOrChangesNothing)
{
    const BlendCase& c = GetParam();
    CGlTestContext gl(4, 4);
    // A state different from every code's.
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
    // Blending is on beforehand, so code 0 has to switch it off, while an unknown code has to
    // leave both the switch and the factors as they were.
    gl.Renderer().SetBlendMode(c.code);
    EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.enabled);
    if (c.enabled) {
        EXPECT_EQ(GetInt(GL_BLEND_SRC), c.source);
        EXPECT_EQ(GetInt(GL_BLEND_DST), c.destination);
    }
}

// The row for a code outside 0 to 4. Its factors repeat those the test sets before the call, so
// the two change together.
constexpr BlendCase kUnchanged(int code) { return {code, true, GL_DST_COLOR, GL_SRC_COLOR}; }

INSTANTIATE_TEST_SUITE_P(Codes, BlendModeTest,
                         ::testing::Values(BlendCase{0, false, 0, 0},
                                           BlendCase{1, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                                           BlendCase{2, true, GL_SRC_ALPHA, GL_ONE},
                                           BlendCase{3, true, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA},
                                           BlendCase{4, true, GL_ONE_MINUS_DST_COLOR, GL_ONE}, kUnchanged(5),
                                           kUnchanged(-1), kUnchanged(INT_MIN), kUnchanged(1000)));

TEST(RenderStatesTest, BlendModeZeroKeepsTheFactors)
{
    CGlTestContext gl(4, 4);
    gl.Renderer().SetBlendMode(kBlendAdd);
    gl.Renderer().SetBlendMode(kBlendNone);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(GetInt(GL_BLEND_DST), GL_ONE);
}

TEST(RenderStatesTest, DepthFunctionCodes)
{
    const struct {
        int code;
        GLint expected;
    } cases[] = {{0, GL_LEQUAL}, {1, GL_ALWAYS}, {2, GL_GREATER}, {-1, GL_GREATER}, {INT_MAX, GL_GREATER}};
    CGlTestContext gl(4, 4);
    for (const auto& c : cases) {
        // Set anew on each pass: otherwise the GL_ALWAYS of code 1 would still be there for code
        // 2, whose expected GL_GREATER stands for a function left as it was.
        glDepthFunc(GL_GREATER);
        gl.Renderer().SetDepthFunc(c.code);
        EXPECT_EQ(GetInt(GL_DEPTH_FUNC), c.expected) << c.code;
    }
}

TEST(RenderStatesTest, SwitchesFollowTheirArgument)
{
    CGlTestContext gl(4, 4);
    COpenGLRenderer& r = gl.Renderer();
    for (bool on : {false, true, false}) {
        r.EnableDepth(on);
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, on);
        r.EnableDepthWrite(on);
        EXPECT_EQ(GetInt(GL_DEPTH_WRITEMASK) == GL_TRUE, on);
        r.EnableStencil(on);
        EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST) == GL_TRUE, on);
        r.EnableColorWrite(on);
        GLboolean mask[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        for (GLboolean channel : mask)
            EXPECT_EQ(channel == GL_TRUE, on);
        r.SetFrontFaceClockwise(on);
        EXPECT_EQ(r.IsFrontFaceClockwise(), on);
        EXPECT_EQ(GetInt(GL_FRONT_FACE), on ? GL_CW : GL_CCW);
    }
}

TEST(RenderStatesTest, CullingRestoresTheStoredOrientation)
{
    CGlTestContext gl(4, 4);
    COpenGLRenderer& r = gl.Renderer();
    for (bool clockwise : {false, true}) {
        r.SetFrontFaceClockwise(clockwise);
        // For clockwise false the renderer has set GL_CCW and GL is now turned to GL_CW; switching
        // culling on has to bring GL_CCW back, while IsFrontFaceClockwise still answers false.
        glFrontFace(clockwise ? GL_CCW : GL_CW);  // changed behind the renderer
        r.EnableCulling(false);
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        EXPECT_EQ(r.IsFrontFaceClockwise(), clockwise);
        r.EnableCulling(true);
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        EXPECT_EQ(GetInt(GL_FRONT_FACE), clockwise ? GL_CW : GL_CCW);
    }
}

struct StencilStateCase {
    const char* name;
    void (*apply)(COpenGLRenderer&);
    GLint function;
    GLint fail;
    GLint depthFail;
    GLint depthPass;
};

TEST(RenderStatesTest, StencilOperationsSetFunctionReferenceMaskAndOperations)
{
    // The flag of the counting operations moves only the depth-fail action from GL_KEEP to the
    // count. The function stays GL_EQUAL, so a pixel whose stencil differs from the reference is
    // still left alone.
    const StencilStateCase cases[] = {
        {"write", [](COpenGLRenderer& r) { r.StencilWrite(7); }, GL_ALWAYS, GL_KEEP, GL_KEEP, GL_REPLACE},
        {"equal", [](COpenGLRenderer& r) { r.StencilEqual(7); }, GL_EQUAL, GL_KEEP, GL_KEEP, GL_KEEP},
        {"increment", [](COpenGLRenderer& r) { r.StencilIncrement(7, false); }, GL_EQUAL, GL_KEEP, GL_KEEP, GL_INCR},
        {"increment always", [](COpenGLRenderer& r) { r.StencilIncrement(7, true); }, GL_EQUAL, GL_KEEP, GL_INCR,
         GL_INCR},
        {"decrement", [](COpenGLRenderer& r) { r.StencilDecrement(7, false); }, GL_EQUAL, GL_KEEP, GL_KEEP, GL_DECR},
        {"decrement always", [](COpenGLRenderer& r) { r.StencilDecrement(7, true); }, GL_EQUAL, GL_KEEP, GL_DECR,
         GL_DECR},
    };
    CGlTestContext gl(4, 4);
    // The cases share one context, so each has to set every operation: equal, run after write,
    // fails if GL_REPLACE is left in place for a depth pass.
    for (const StencilStateCase& c : cases) {
        c.apply(gl.Renderer());
        EXPECT_EQ(GetInt(GL_STENCIL_FUNC), c.function) << c.name;
        EXPECT_EQ(GetInt(GL_STENCIL_REF), 7) << c.name;
        EXPECT_EQ(GetInt(GL_STENCIL_VALUE_MASK), 255) << c.name;
        EXPECT_EQ(GetInt(GL_STENCIL_FAIL), c.fail) << c.name;
        EXPECT_EQ(GetInt(GL_STENCIL_PASS_DEPTH_FAIL), c.depthFail) << c.name;
        EXPECT_EQ(GetInt(GL_STENCIL_PASS_DEPTH_PASS), c.depthPass) << c.name;
    }
}

// Stencil 5 is written in the top half; a near rectangle covers the left half of the
// depth buffer; then a far rectangle over everything runs the counting operation.
struct StencilCountCase {
    const char* name;
    bool increment;
    uint8_t ref;
    bool alsoOnDepthFail;
    uint8_t topLeft, topRight, bottomLeft, bottomRight;
};

class StencilCountTest : public ::testing::TestWithParam<StencilCountCase> {};

TEST_P(StencilCountTest, CountsWhereTheTestsSay)
{
    const StencilCountCase& c = GetParam();
    CGlTestContext gl(16, 16);
    COpenGLRenderer& r = gl.Renderer();
    r.Clear(0);
    r.EnableCulling(false);
    r.EnableColorWrite(false);
    r.EnableStencil(true);
    r.StencilWrite(5);
    // With the depth test off every fragment counts as a depth pass, so 5 is written, and GL
    // stores no depth either. A depth of 0.0 left in the top half would hide the far rectangle at
    // the top right.
    r.EnableDepth(false);
    FillRect(-1, 0, 1, 1, 0.0f);
    r.EnableDepth(true);
    // Stencil off, or the near rectangle would also write 5 over the left half.
    r.EnableStencil(false);
    FillRect(-1, -1, 0, 1, -0.5f);
    r.EnableStencil(true);
    if (c.increment)
        r.StencilIncrement(c.ref, c.alsoOnDepthFail);
    else
        r.StencilDecrement(c.ref, c.alsoOnDepthFail);
    FillRect(-1, -1, 1, 1, 0.5f);
    EXPECT_EQ(gl.ReadStencil(3, 12), c.topLeft);
    EXPECT_EQ(gl.ReadStencil(12, 12), c.topRight);
    EXPECT_EQ(gl.ReadStencil(3, 3), c.bottomLeft);
    EXPECT_EQ(gl.ReadStencil(12, 3), c.bottomRight);
}

// Increment with reference 0 skips the top, where 5 is stored; at the bottom right 0 becomes 1,
// and at the bottom left the far rectangle fails the depth test, so 0 becomes 1 only with the
// flag. Decrement with reference 5 skips the bottom and turns 5 into 4 in the same way.
INSTANTIATE_TEST_SUITE_P(Operations, StencilCountTest,
                         ::testing::Values(StencilCountCase{"increment", true, 0, false, 5, 5, 0, 1},
                                           StencilCountCase{"incrementAlways", true, 0, true, 5, 5, 1, 1},
                                           StencilCountCase{"decrement", false, 5, false, 5, 4, 0, 0},
                                           StencilCountCase{"decrementAlways", false, 5, true, 4, 4, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderStatesTest, ClipPlaneKeepsTheSideTheNormalPointsTo)
{
    CGlTestContext gl(64, 64);
    COpenGLRenderer& r = gl.Renderer();
    const CObjectFrame camera = IdentityFrameAt(CVector(0.0f, 2.0f, -4.0f));
    r.Clear(0);
    // GL takes a clip plane to eye space with the modelview matrix current at the call, so the
    // camera has to be set before the plane.
    gl.SetCamera(camera);
    const CVector normal(0.0f, 1.0f, 0.0f);
    const CVector point(0.0f, 2.0f, 0.0f);
    r.SetClipPlane(&normal, &point);
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0));
    // The last term is minus the dot product of normal and point: -(1 * 2) = -2. GL keeps points
    // where the equation is not negative, here y - 2 >= 0.
    const double expected[4] = {0.0, 1.0, 0.0, -2.0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.clipPlane[i], expected[i]);
    r.EnableCulling(false);
    r.PushMatrix();
    r.Translate(0.0f, 2.0f, 0.0f);
    r.Scale(3.0f, 3.0f, 1.0f);
    r.DrawQuad(CColor(255, 255, 255), 255, nullptr);
    r.PopMatrix();
    const struct {
        float y;
        bool drawn;
    } probes[] = {{2.3f, true}, {3.5f, true}, {1.7f, false}, {0.5f, false}};
    for (const auto& probe : probes) {
        int x = 0;
        int y = 0;
        ASSERT_TRUE(gl.WorldToPixel(camera, CVector(0.5f, probe.y, 0.0f), x, y));
        EXPECT_EQ(gl.ReadPixel(x, y).r == 255, probe.drawn) << probe.y;
    }
    r.DisableClipPlane();
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    // Disabling turns off the GL switch; the stored equation stays readable.
    EXPECT_EQ(r.clipPlane[3], -2.0);
}

}  // namespace
