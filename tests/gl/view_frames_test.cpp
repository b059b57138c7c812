/*
 * Checks the renderer's conversions between world space, camera space and pixels. Cameras built
 * from a position and one rotation are applied through the test context, then compared with the
 * frame the renderer reports or with rays worked out from the camera's axes. ProjectToScreen takes
 * points already in camera space, where +z is ahead, +x is left on the screen and +y is up;
 * ScreenToWorldDirection goes the other way and returns a world direction.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

#include "GlTestContext.h"
#include "math/ObjectFrame.h"

namespace {

// An absolute bound. Near 7, the largest camera coordinate used, neighbouring floats are about
// 5e-7 apart, so this allows some twenty such steps.
constexpr float kFrameTolerance = 1e-5f;
constexpr float kDirectionTolerance = 1e-5f;

void ExpectVectorNear(const CVector& actual, const CVector& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

void ExpectFrameNear(const CObjectFrame& actual, const CObjectFrame& expected)
{
    ExpectVectorNear(actual.axis0, expected.axis0, kFrameTolerance, "axis0");
    ExpectVectorNear(actual.axis1, expected.axis1, kFrameTolerance, "axis1");
    ExpectVectorNear(actual.axis2, expected.axis2, kFrameTolerance, "axis2");
    ExpectVectorNear(actual.position, expected.position, kFrameTolerance, "position");
}

struct CameraCase {
    const char* name;
    CVector position;
    float degrees;
    CVector axis;
};

CObjectFrame MakeCamera(const CameraCase& c)
{
    CObjectFrame frame = IdentityFrameAt(c.position);
    // The cases pass axes that are not unit length, such as (1, -2, 3) with length about 3.74, so
    // Rotate has to cope with them.
    frame.Rotate(c.degrees, c.axis);
    return frame;
}

class ViewFrameTest : public ::testing::TestWithParam<CameraCase> {
protected:
    // Width and height differ, so code that mixes them up puts the centre somewhere other than
    // (200, 150).
    CGlTestContext gl{400, 300};
};

TEST_P(ViewFrameTest, ViewFrameIsTheAppliedCamera)
{
    const CObjectFrame camera = MakeCamera(GetParam());
    gl.SetCamera(camera);
    ExpectFrameNear(gl.Renderer().GetViewFrame(), camera);
}

TEST_P(ViewFrameTest, WithAnObjectFrameTheViewFrameIsTheCameraInObjectCoordinates)
{
    const CObjectFrame camera = MakeCamera(GetParam());
    // For an unrotated object here and a camera at the origin, the expected position would be (2,
    // -0.5, -4): the camera as seen from the object.
    CObjectFrame object = IdentityFrameAt(CVector(-2.0f, 0.5f, 4.0f));
    object.Rotate(40.0f, CVector(1.0f, 2.0f, 0.5f));
    // The object frame is multiplied onto the matrix the camera has set, so the camera has to be
    // applied first.
    gl.SetCamera(camera);
    gl.Renderer().ApplyObjectFrame(&object);
    ExpectFrameNear(gl.Renderer().GetViewFrame(), object.ToLocal(camera));
}

TEST_P(ViewFrameTest, CentreOfTheViewLooksAlongTheCameraAxis)
{
    const CObjectFrame camera = MakeCamera(GetParam());
    gl.SetCamera(camera, 60.0f);
    const CVector direction = gl.Renderer().ScreenToWorldDirection(gl.Width() / 2, gl.Height() / 2);
    ExpectVectorNear(direction, camera.axis2, kDirectionTolerance, "direction");
}

TEST_P(ViewFrameTest, PixelRayPassesThroughTheProjectedPoint)
{
    const CObjectFrame camera = MakeCamera(GetParam());
    gl.SetCamera(camera, 60.0f);
    // Camera-space points whose pixels are exact integers: x = 200 - 40 * f / 100.
    const float f = gl.Renderer().focalLength;
    // Dividing by f cancels the focal length: at depth 2 the pixel is x = 200 - 80 / 2 = 160 and y
    // = 150 + 50 / 2 = 175, before truncation.
    const CVector local(80.0f / f, -50.0f / f, 2.0f);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(gl.Renderer().ProjectToScreen(&local, &x, &y));
    // Turns the point from camera axes to world axes. The camera's position is left out because a
    // direction is wanted, not a point.
    CVector expected = camera.axis0.Scale(local.x).Add(camera.axis1.Scale(local.y)).Add(camera.axis2.Scale(local.z));
    expected.Normalize();
    // Looser than the centre test because ProjectToScreen truncates: losing a whole pixel turns
    // the ray by about 1 / f, some 0.004 for 60 degrees across 300 pixels.
    ExpectVectorNear(gl.Renderer().ScreenToWorldDirection(x, y), expected, 1e-2f, "ray");
}

// The identity camera alone would hide a transposed rotation or a dropped position; the other two
// bring them out.
INSTANTIATE_TEST_SUITE_P(Cameras, ViewFrameTest,
                         ::testing::Values(CameraCase{"identity", CVector(0, 0, 0), 0.0f, CVector(0, 1, 0)},
                                           CameraCase{"turned", CVector(1, 2, 3), 30.0f, CVector(0, 1, 0)},
                                           CameraCase{"oblique", CVector(-5, 0.5f, 7), 125.0f, CVector(1, -2, 3)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObjectFrameMatrixTest, ObjectFrameMultipliesByAxesAndPosition)
{
    CGlTestContext gl(8, 8);
    CObjectFrame object = IdentityFrameAt(CVector(1.0f, 2.0f, 3.0f));
    object.Rotate(33.0f, CVector(0.0f, 0.0f, 1.0f));
    // Clears the modelview matrix so that it holds nothing but the object's frame when read back.
    gl.Renderer().LoadIdentity();
    gl.Renderer().ApplyObjectFrame(&object);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // GL returns matrices column by column, so m[4 * j + i] is row i of column j. The position is
    // column 3, and its y of 2 is found in m[13].
    const CVector* columns[4] = {&object.axis0, &object.axis1, &object.axis2, &object.position};
    for (int j = 0; j < 4; ++j) {
        EXPECT_FLOAT_EQ(m[4 * j + 0], columns[j]->x);
        EXPECT_FLOAT_EQ(m[4 * j + 1], columns[j]->y);
        EXPECT_FLOAT_EQ(m[4 * j + 2], columns[j]->z);
        EXPECT_FLOAT_EQ(m[4 * j + 3], j == 3 ? 1.0f : 0.0f);
    }
}

// x and y are compared even when result is false, since some refused points still have their pixel
// written.
struct ProjectCase {
    const char* name;
    CVector point;
    bool result;
    int x;
    int y;
};

class ProjectToScreenTest : public ::testing::TestWithParam<ProjectCase> {};

TEST_P(ProjectToScreenTest, MapsCameraSpaceToPixels)
{
    const ProjectCase& c = GetParam();
    CGlTestContext gl(400, 400);
    gl.Renderer().SetPerspective(90.0f, 0.1f, 1000.0f);  // focal length 200
    int x = -12345;
    int y = -12345;
    EXPECT_EQ(gl.Renderer().ProjectToScreen(&c.point, &x, &y), c.result);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
}

// Has to equal the starting values of x and y in the test above, or the cases that expect no write
// would fail.
constexpr int kUntouched = -12345;

// With f near 200, x = 200 - f * X / Z and y = 200 - f * Y / Z, truncated toward zero: "below"
// gives 200 + 66.67 = 266, and "truncatedTowardZero" gives -0.5, hence 0. A coordinate of
// magnitude 32000 or more is refused but still written, as in "farOffScreen" with 200 + 33333. A
// depth of 0.00001 or less is refused with nothing written.
INSTANTIATE_TEST_SUITE_P(
    Points, ProjectToScreenTest,
    ::testing::Values(ProjectCase{"centre", CVector(0, 0, 5), true, 200, 200},
                      ProjectCase{"left", CVector(1, 0, 2), true, 100, 200},
                      ProjectCase{"below", CVector(0, -1, 3), true, 200, 266},
                      ProjectCase{"truncated", CVector(0.001f, -0.001f, 1), true, 199, 200},
                      ProjectCase{"truncatedTowardZero", CVector(1.0025f, 0, 1), true, 0, 200},
                      // Half a pixel past whole numbers: the focal length is a little under 200.
                      ProjectCase{"justInside", CVector(-31799.5f, 31799.5f, 200), true, 31999, -31599},
                      ProjectCase{"xAtTheLimit", CVector(-31800.5f, 0, 200), false, 32000, 200},
                      ProjectCase{"yAtTheLimit", CVector(0, 32200.5f, 200), false, 200, -32000},
                      ProjectCase{"atLimit", CVector(0, 0, 0.00001f), false, kUntouched, kUntouched},
                      ProjectCase{"onCameraPlane", CVector(1, 1, 0), false, kUntouched, kUntouched},
                      ProjectCase{"behind", CVector(0, 0, -3), false, kUntouched, kUntouched},
                      ProjectCase{"farOffScreen", CVector(-500, 0, 3), false, 33533, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// A click before any demo has drawn: the demos look along +z after their half turn, so
// the ray goes that way, not along the identity view's -z.
TEST(ScreenToWorldDirectionTest, BeforeAnyProjectionGoesAlongTheDemosViewDirection)
{
    COffscreenSurface surface(32, 32);
    COpenGLRenderer renderer;
    renderer.Initialize(&surface);
    // A focal length of 0 marks that no projection has been set. There is then no scale to turn
    // pixels into angles, so all three pixels below give the same direction.
    ASSERT_EQ(renderer.focalLength, 0.0f);
    for (const auto& [x, y] : {std::pair{0, 0}, {16, 16}, {31, 5}}) {
        const CVector direction = renderer.ScreenToWorldDirection(x, y);
        ExpectVectorNear(direction, CVector(0, 0, 1), kDirectionTolerance, "direction");
    }
    ExpectVectorNear(renderer.GetViewFrame().position, CVector(0, 0, 0), kDirectionTolerance, "eye");
    // Shuts down while the surface it was initialized with still exists.
    renderer.Shutdown();
}

}  // namespace
