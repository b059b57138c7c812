/*
 * Sets up the active renderer's camera for a test and reads colour, stencil and depth back from
 * GL. WorldToPixel relies on the projection in force, so SetCamera comes first; its bottom-up y
 * can go straight to the read methods.
 */
#include "GlTestContext.h"

#include <cstddef>
#include <cstdlib>

ERendererKind CGlTestContext::KindFromEnvironment()
{
    ERendererKind kind = ERendererKind::kFixed;
    ParseRendererKind(std::getenv("ORVANE_TEST_RENDERER"), kind);
    return kind;
}

void CGlTestContext::SetCamera(const CObjectFrame& camera, float fov)
{
    Active().SetFieldOfView(fov);
    Active().LoadIdentity();
    // GL looks along -z and a camera frame along its axis2, hence the half turn.
    Active().Rotate(180.0f, 0.0f, 1.0f, 0.0f);
    Active().ApplyCameraFrame(&camera);
}

bool CGlTestContext::WorldToPixel(const CObjectFrame& camera, const CVector& point, int& x, int& y)
{
    const CVector d = point.Subtract(camera.position);
    // Dot products give camera coordinates only while the axes are of unit length and at right
    // angles.
    const CVector local(camera.axis0.Dot(d), camera.axis1.Dot(d), camera.axis2.Dot(d));
    int fromTop = 0;
    if (!Active().ProjectToScreen(&local, &x, &fromTop))
        return false;
    // Top-down rows become bottom-up ones: with a height of 100, row 0 becomes 99.
    y = Height() - 1 - fromTop;
    return true;
}

CGlTestContext::Pixel CGlTestContext::ReadPixel(int x, int y) const
{
    Pixel pixel{0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

uint8_t CGlTestContext::ReadStencil(int x, int y) const
{
    GLubyte value = 0;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
    return value;
}

float CGlTestContext::ReadDepth(int x, int y) const
{
    GLfloat value = 0.0f;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
    return value;
}

std::vector<uint8_t> CGlTestContext::ReadRgba() const
{
    std::vector<uint8_t> pixels(static_cast<size_t>(Width()) * static_cast<size_t>(Height()) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
