/*
 * Runs a plain CRenderer through its operations in the order a frame might use them. The base
 * class has to accept null pointers, a default mesh and unbalanced state changes, so a derived
 * renderer can override just the operations it needs. What is checked is that queries return fixed
 * values and that outputs stay untouched.
 */
#include <gtest/gtest.h>

#include "geometry/Mesh.h"
#include "render/Renderer.h"

namespace {

TEST(RendererBaseTest, AcceptsEveryOperationWithNeutralResults)
{
    CRenderer renderer;
    EXPECT_EQ(renderer.GetApiType(), 0);
    EXPECT_TRUE(renderer.IsFrontFaceClockwise());
    renderer.Initialize(nullptr);
    renderer.SetFieldOfView(60.0f);
    renderer.SetPerspective(60.0f, 0.1f, 100.0f);
    renderer.Clear(0x808080);
    renderer.PushMatrix();
    renderer.PopMatrix();
    renderer.LoadIdentity();
    renderer.Translate(1, 2, 3);
    renderer.Scale(1, 2, 3);
    renderer.Rotate(90, 0, 1, 0);
    renderer.GetViewFrame();
    renderer.BeginScene();
    renderer.DrawSampleTriangle();
    renderer.EndScene();
    renderer.Present();
    const CVector point(0.0f, 0.0f, 5.0f);
    // Two distinct non-zero values, so that a failed projection which cleared or swapped its
    // outputs would show up below.
    int x = 17;
    int y = 23;
    EXPECT_FALSE(renderer.ProjectToScreen(&point, &x, &y));
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 23);
    renderer.ScreenToWorldDirection(1, 2);
    CMesh mesh;
    renderer.DrawMesh(&mesh, nullptr, 255);
    renderer.DrawQuad(CColor(), 255, nullptr);
    renderer.DrawBlendedQuad(CColor(), 255, nullptr, nullptr, 1);
    renderer.DrawPolygons(nullptr, 0, nullptr, nullptr, 255, nullptr, nullptr, true, nullptr, nullptr, nullptr);
    renderer.EnableDepth(true);
    renderer.EnableDepthWrite(true);
    renderer.SetFrontFaceClockwise(false);
    // The setter has just been given false, yet the answer stays true: the base class keeps no
    // winding state.
    EXPECT_TRUE(renderer.IsFrontFaceClockwise());
    renderer.EnableStencil(true);
    renderer.StencilWrite(1);
    renderer.StencilEqual(1);
    renderer.StencilIncrement(1, true);
    renderer.StencilDecrement(1, false);
    renderer.EnableColorWrite(false);
    renderer.EnableCulling(false);
    renderer.SetClipPlane(&point, &point);
    renderer.DisableClipPlane();
    renderer.SetBlendMode(2);
    renderer.SetDepthFunc(1);
    renderer.Shutdown();
}

}  // namespace
