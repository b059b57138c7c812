/*
 * Turns the renderer's blend and depth codes into GL state, and sets up stencil tests and colour
 * writes. Blend and depth changes go through the write-through Set calls of the CGlStateCache
 * passed in, so what it knows stays in step with the context. Stencil and colour mask calls go
 * straight to GL, since the cache keeps no value for them. Each stencil function sets both the
 * test and the operation, so none depends on which ran before it.
 */
#include "render/GlStateCalls.h"

#include "render/GlStateCache.h"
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
// A blend code added without its row stops the build here; otherwise SetBlendMode would index past
// the table.
static_assert(kBlendAlpha + sizeof(kBlendFactors) / sizeof(kBlendFactors[0]) == kBlendModeCount,
              "a blend code without factors");

}  // namespace

bool GlStateCalls::SetBlendMode(CGlStateCache& state, int code)
{
    // A negative code turns into a huge unsigned value (-1 into 4294967295), so one comparison
    // rejects both ends of the range.
    const unsigned index = static_cast<unsigned>(code);
    if (index >= static_cast<unsigned>(kBlendModeCount))
        return false;
    if (index == kBlendNone) {
        state.SetBlend(false);
        return true;
    }
    state.SetBlend(true);
    state.SetBlendFunc(kBlendFactors[index - kBlendAlpha].source, kBlendFactors[index - kBlendAlpha].destination);
    return true;
}

void GlStateCalls::SetDepthFunc(CGlStateCache& state, int code)
{
    if (code == kDepthLessEqual)
        state.SetDepthFunc(GL_LEQUAL);
    else if (code == kDepthAlways)
        state.SetDepthFunc(GL_ALWAYS);
}

void GlStateCalls::StencilWrite(uint8_t ref)
{
    glStencilFunc(GL_ALWAYS, ref, kStencilMask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

void GlStateCalls::StencilEqual(uint8_t ref)
{
    glStencilFunc(GL_EQUAL, ref, kStencilMask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void GlStateCalls::StencilCount(uint8_t ref, bool alsoOnDepthFail, bool increment)
{
    const GLenum count = increment ? GL_INCR : GL_DECR;
    glStencilFunc(GL_EQUAL, ref, kStencilMask);
    // The arguments are stencil fail, depth fail and both pass. GL_INCR and GL_DECR clamp, so a
    // count of 0 stays 0 when decremented.
    glStencilOp(GL_KEEP, alsoOnDepthFail ? count : GL_KEEP, count);
}

void GlStateCalls::ColorWrite(bool on)
{
    const GLboolean mask = on ? GL_TRUE : GL_FALSE;
    glColorMask(mask, mask, mask, mask);
}

CRenderer::DriverNames GlStateCalls::CurrentDriverNames()
{
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        // glGetString returns null on an error, and a std::string must not be built from null.
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    CRenderer::DriverNames names;
    names.vendor = text(GL_VENDOR);
    names.renderer = text(GL_RENDERER);
    names.version = text(GL_VERSION);
    return names;
}
