/*
 * Applies the same matrix operations to OpenGL's model-view matrix and to a CMatrix4, then
 * compares the results. Each Operation holds a GL call and its CMatrix4 counterpart with equal
 * arguments, so a case is just a list replayed on both sides from a fresh start. The second test
 * needs no GL context: it checks by plain arithmetic that a plane and points taken to eye space
 * keep their distances.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <functional>

#include "app/HeadlessContext.h"
#include "render/Matrix4.h"

namespace {

// One matrix operation, applied to the fixed-function model-view matrix and to a CMatrix4.
struct Operation {
    // Acts on whichever matrix is current, so a context and the matrix mode must be set before it
    // is called.
    std::function<void()> gl;
    std::function<void(CMatrix4&)> own;
};

// The angle is in degrees. The lambdas capture by value because they run long after this call has
// returned.
Operation Rotate(float angle, float x, float y, float z)
{
    return {[=] { glRotatef(angle, x, y, z); }, [=](CMatrix4& m) { m.Rotate(angle, x, y, z); }};
}

Operation Translate(float x, float y, float z)
{
    return {[=] { glTranslatef(x, y, z); }, [=](CMatrix4& m) { m.Translate(x, y, z); }};
}

Operation Scale(float x, float y, float z)
{
    return {[=] { glScalef(x, y, z); }, [=](CMatrix4& m) { m.Scale(x, y, z); }};
}

Operation Perspective(double fov, double aspect, double zNear, double zFar)
{
    return {[=] { gluPerspective(fov, aspect, zNear, zFar); },
            [=](CMatrix4& m) { m.Perspective(fov, aspect, zNear, zFar); }};
}

Operation Ortho(double left, double right, double bottom, double top)
{
    return {[=] { glOrtho(left, right, bottom, top, -1.0, 1.0); },
            [=](CMatrix4& m) { m.Ortho(left, right, bottom, top, -1.0, 1.0); }};
}

struct MatrixCase {
    const char* name;
    std::vector<Operation> operations;
};

// The shader renderer gives its shaders the matrices the fixed-function pipeline would
// have: every element equal to the one glGetFloatv returns, bit for bit.
TEST(Matrix4, EqualsTheFixedFunctionMatrixExactly)
{
    const MatrixCase cases[] = {
        {"half turn about y", {Rotate(180.0f, 0.0f, 1.0f, 0.0f), Translate(0.0f, 0.0f, 1.0f)}},
        {"axis rotations", {Rotate(33.0f, 1.0f, 0.0f, 0.0f), Rotate(-71.5f, 0.0f, 0.0f, 1.0f),
                            Rotate(12.25f, 0.0f, -1.0f, 0.0f), Rotate(-5.0f, -1.0f, 0.0f, 0.0f)}},
        {"oblique rotations", {Rotate(30.0f, 1.0f, 1.0f, 0.0f), Rotate(-117.0f, 0.3f, -2.0f, 0.7f),
                               Translate(1.5f, -2.25f, 7.0f)}},
        {"scaled and moved", {Translate(1.0f, -1.0f, 0.0f), Scale(-2.0f, 2.0f, 1.0f), Translate(0.37f, 0.81f, 0.0f),
                              Scale(0.123f, 0.123f, 1.0f)}},
        {"a zero axis", {Rotate(45.0f, 0.0f, 0.0f, 0.0f), Translate(3.0f, 4.0f, 5.0f)}},
        {"perspective", {Perspective(60.0, 622.0 / 427.0, 0.1, 1000.0), Rotate(180.0f, 0.0f, 1.0f, 0.0f)}},
        {"ortho", {Ortho(0.0, 622.0, 427.0, 0.0)}},
    };
    // Comes before the first GL call; building the cases above only stored the calls.
    CHeadlessContext gl(8, 8);
    ASSERT_TRUE(gl.HasContext());
    for (const MatrixCase& c : cases) {
        // GL's matrix outlives a case, so each one starts again from the identity.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        CMatrix4 own;
        for (const Operation& operation : c.operations) {
            // Each operation multiplies on the right, so the last one listed acts first on a
            // point.
            operation.gl();
            operation.own(own);
        }
        GLfloat expected[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, expected);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(own.m[i], expected[i]) << c.name << ", element " << i;
    }
}

TEST(Matrix4, InverseTakesAPlaneToEyeSpaceAsGlClipPlaneDoes)
{
    CMatrix4 m;
    m.Rotate(180.0f, 0.0f, 1.0f, 0.0f);
    m.Rotate(20.0f, 1.0f, 0.5f, 0.0f);
    m.Translate(1.0f, -2.0f, 3.0f);
    // The plane y - 2 = 0 as a, b, c, d: a point at y = 2 gives 0, one at y = 3 gives 1.
    const float plane[4] = {0.0f, 1.0f, 0.0f, -2.0f};
    float eye[4];
    // Points go through m, so the plane's coefficients go through its inverse, which leaves their
    // dot product unchanged.
    m.Inverse().TransformPlane(plane, eye);
    // A point on the plane, taken to eye space, lies on the eye-space plane; one above it
    // lies on its positive side.
    const float onPlane[4] = {0.7f, 2.0f, -1.3f, 1.0f};
    const float above[4] = {0.7f, 3.0f, -1.3f, 1.0f};
    // The arrays decay to pointers, so the comparison with onPlane below tests which array it is.
    for (const float* point : {onPlane, above}) {
        float eyePoint[4];
        // Column-major product: elements 12 to 14 hold the translation.
        for (int i = 0; i < 4; ++i)
            eyePoint[i] = m.m[i] * point[0] + m.m[4 + i] * point[1] + m.m[8 + i] * point[2] + m.m[12 + i] * point[3];
        // Rotations and translations keep w at 1, so eye[3] is added as it is.
        const float distance = eye[0] * eyePoint[0] + eye[1] * eyePoint[1] + eye[2] * eyePoint[2] + eye[3];
        EXPECT_NEAR(distance, point == onPlane ? 0.0f : 1.0f, 1e-5f);
    }
}

}  // namespace
