#include "render/OpenGLRenderer.h"

#include "render/RendererCodes.h"

namespace {

constexpr GLuint kStencilMask = 255;

struct BlendFactors {
    GLenum source;
    GLenum destination;
};

// Factors of the blend codes from kBlendAlpha on, in code order; kBlendNone disables blending.
constexpr BlendFactors kBlendFactors[] = {
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {GL_SRC_ALPHA, GL_ONE},
    {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA},
    {GL_ONE_MINUS_DST_COLOR, GL_ONE},
};
static_assert(kBlendAlpha + sizeof(kBlendFactors) / sizeof(kBlendFactors[0]) == kBlendModeCount,
              "a blend code without factors");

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

void COpenGLRenderer::StencilWrite(uint8_t ref)
{
    glStencilFunc(GL_ALWAYS, ref, kStencilMask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

void COpenGLRenderer::StencilEqual(uint8_t ref)
{
    glStencilFunc(GL_EQUAL, ref, kStencilMask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void COpenGLRenderer::StencilIncrement(uint8_t ref, bool alsoOnDepthFail)
{
    glStencilFunc(GL_EQUAL, ref, kStencilMask);
    glStencilOp(GL_KEEP, alsoOnDepthFail ? GL_INCR : GL_KEEP, GL_INCR);
}

void COpenGLRenderer::StencilDecrement(uint8_t ref, bool alsoOnDepthFail)
{
    glStencilFunc(GL_EQUAL, ref, kStencilMask);
    glStencilOp(GL_KEEP, alsoOnDepthFail ? GL_DECR : GL_KEEP, GL_DECR);
}

void COpenGLRenderer::EnableColorWrite(bool on)
{
    const GLboolean mask = on ? GL_TRUE : GL_FALSE;
    glColorMask(mask, mask, mask, mask);
}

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
    clipPlane[3] = -point->Dot(*normal);
    glEnable(GL_CLIP_PLANE0);
    glClipPlane(GL_CLIP_PLANE0, clipPlane);
}

void COpenGLRenderer::DisableClipPlane() { glDisable(GL_CLIP_PLANE0); }

void COpenGLRenderer::SetBlendMode(int code)
{
    const unsigned index = static_cast<unsigned>(code);
    if (index >= static_cast<unsigned>(kBlendModeCount))
        return;
    if (index == kBlendNone) {
        glState.SetBlend(false);
        return;
    }
    glState.SetBlend(true);
    glState.SetBlendFunc(kBlendFactors[index - kBlendAlpha].source, kBlendFactors[index - kBlendAlpha].destination);
}

void COpenGLRenderer::SetDepthFunc(int code)
{
    if (code == kDepthLessEqual)
        glState.SetDepthFunc(GL_LEQUAL);
    else if (code == kDepthAlways)
        glState.SetDepthFunc(GL_ALWAYS);
}
