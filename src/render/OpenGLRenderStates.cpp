/*
 * Turns the renderer's state switches into GL calls. Depth and blend settings go through the
 * glState cache, so changing them in GL directly would leave it out of step; the rest is set
 * through GlStateCalls or in GL itself. The front-face orientation and the clip plane's equation
 * are also kept in fields.
 */
#include "render/OpenGLRenderer.h"

#include "render/GlStateCalls.h"

namespace {

void SetEnabled(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

}  // namespace

void COpenGLRenderer::EnableDepth(bool on) { glState.SetDepthTest(on); }

void COpenGLRenderer::EnableDepthWrite(bool on) { glState.SetDepthMask(on); }

void COpenGLRenderer::SetFrontFaceClockwise(bool clockwise)
{
    frontFaceClockwise = clockwise;
    glFrontFace(clockwise ? GL_CW : GL_CCW);
}

bool COpenGLRenderer::IsFrontFaceClockwise() { return frontFaceClockwise; }

void COpenGLRenderer::EnableStencil(bool on) { SetEnabled(GL_STENCIL_TEST, on); }

void COpenGLRenderer::StencilWrite(uint8_t ref) { GlStateCalls::StencilWrite(ref); }

void COpenGLRenderer::StencilEqual(uint8_t ref) { GlStateCalls::StencilEqual(ref); }

void COpenGLRenderer::StencilIncrement(uint8_t ref, bool alsoOnDepthFail)
{
    GlStateCalls::StencilCount(ref, alsoOnDepthFail, true);
}

void COpenGLRenderer::StencilDecrement(uint8_t ref, bool alsoOnDepthFail)
{
    GlStateCalls::StencilCount(ref, alsoOnDepthFail, false);
}

void COpenGLRenderer::EnableColorWrite(bool on) { GlStateCalls::ColorWrite(on); }

void COpenGLRenderer::EnableCulling(bool on)
{
    SetEnabled(GL_CULL_FACE, on);
    if (on)
        glFrontFace(frontFaceClockwise ? GL_CW : GL_CCW);
}

void COpenGLRenderer::SetClipPlane(const CVector* normal, const CVector* point)
{
    if (!normal || !point)
        return;
    clipPlane[0] = normal->x;
    clipPlane[1] = normal->y;
    clipPlane[2] = normal->z;
    // For normal (0, 1, 0) and point (0, 2, 0) the equation is (0, 1, 0, -2), which keeps y >= 2.
    // glClipPlane transforms it by the model-view matrix current at the call, so that must already
    // be the one the plane is given in.
    clipPlane[3] = -point->Dot(*normal);
    glEnable(GL_CLIP_PLANE0);
    glClipPlane(GL_CLIP_PLANE0, clipPlane);
}

void COpenGLRenderer::DisableClipPlane() { glDisable(GL_CLIP_PLANE0); }

void COpenGLRenderer::SetScissor(int x, int y, int scissorWidth, int scissorHeight)
{
    // A negative size would make glScissor fail and keep the old box; as 0 it lets nothing
    // through.
    glScissor(x, y, scissorWidth > 0 ? scissorWidth : 0, scissorHeight > 0 ? scissorHeight : 0);
    glEnable(GL_SCISSOR_TEST);
}

void COpenGLRenderer::DisableScissor() { glDisable(GL_SCISSOR_TEST); }

void COpenGLRenderer::SetBlendMode(int code) { GlStateCalls::SetBlendMode(glState, code); }

void COpenGLRenderer::SetDepthFunc(int code) { GlStateCalls::SetDepthFunc(glState, code); }
