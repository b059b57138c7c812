/*
 * Loads a texture-combine setup into one texture unit through the state cache. Apply switches the
 * unit to combine mode, then sends the colour and alpha functions, each as a mode followed by its
 * arguments. The name tables let one routine serve both, entry i naming argument i.
 */
#include "render/TextureCombine.h"

#include <GL/glext.h>

#include "render/GlStateCache.h"

namespace {

constexpr GLenum kColourSources[3] = {GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_SOURCE2_RGB};
constexpr GLenum kColourOperands[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
constexpr GLenum kAlphaSources[3] = {GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_SOURCE2_ALPHA};
constexpr GLenum kAlphaOperands[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};

int ArgumentCount(GLenum mode)
{
    switch (mode) {
    case GL_REPLACE:
        return 1;
    case GL_INTERPOLATE:
        return 3;
    default:
        // Two-argument modes such as GL_MODULATE and GL_ADD end here.
        return 2;
    }
}

void ApplyFunction(CGlStateCache& state, int unit, const CTextureCombine::Function& function, GLenum modeName,
                   const GLenum* sourceNames, const GLenum* operandNames)
{
    state.TexEnv(unit, modeName, static_cast<GLint>(function.mode));
    // Only arguments the mode reads are sent; after GL_REPLACE, arguments 1 and 2 keep their
    // earlier values.
    for (int i = 0; i < ArgumentCount(function.mode); ++i) {
        state.TexEnv(unit, sourceNames[i], static_cast<GLint>(function.sources[i]));
        state.TexEnv(unit, operandNames[i], static_cast<GLint>(function.operands[i]));
    }
}

}  // namespace

void CTextureCombine::Apply(CGlStateCache& state, int unit) const
{
    state.TexEnv(unit, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    ApplyFunction(state, unit, colour, GL_COMBINE_RGB, kColourSources, kColourOperands);
    ApplyFunction(state, unit, alpha, GL_COMBINE_ALPHA, kAlphaSources, kAlphaOperands);
}
