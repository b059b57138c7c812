#include "render/OpenGLRenderer.h"

#include "render/RendererCodes.h"
#include "render/TextureCombine.h"
#include "texture/Texture.h"

namespace {

struct BlendedQuadCombine {
    CTextureCombine unit0;
    CTextureCombine unit1;  // used only with a second texture
};

// kQuadModulate: both textures and the vertex colour multiplied.
constexpr BlendedQuadCombine kModulateTwo = {
    {{GL_MODULATE, {GL_TEXTURE1, GL_TEXTURE, 0}, {GL_SRC_COLOR, GL_SRC_COLOR, 0}},
     {GL_MODULATE, {GL_TEXTURE1, GL_TEXTURE, 0}, {GL_SRC_ALPHA, GL_SRC_ALPHA, 0}}},
    {{GL_MODULATE, {GL_TEXTURE, GL_PRIMARY_COLOR, 0}, {GL_SRC_COLOR, GL_SRC_COLOR, 0}},
     {GL_MODULATE, {GL_TEXTURE, GL_PRIMARY_COLOR, 0}, {GL_SRC_ALPHA, GL_SRC_ALPHA, 0}}},
};
constexpr BlendedQuadCombine kModulateOne = {
    {{GL_MODULATE, {GL_TEXTURE, GL_PRIMARY_COLOR, 0}, {GL_SRC_COLOR, GL_SRC_COLOR, 0}},
     {GL_MODULATE, {GL_TEXTURE, GL_PRIMARY_COLOR, 0}, {GL_SRC_ALPHA, GL_SRC_ALPHA, 0}}},
    {},
};
// kQuadShape: the alpha shape of the first texture blended toward the second's by the vertex
// alpha, coloured by the vertex colour.
constexpr BlendedQuadCombine kShapeTwo = {
    {{GL_REPLACE, {GL_TEXTURE, 0, 0}, {GL_SRC_ALPHA, 0, 0}},
     {GL_INTERPOLATE, {GL_TEXTURE1, GL_TEXTURE, GL_PRIMARY_COLOR}, {GL_SRC_ALPHA, GL_SRC_ALPHA, GL_SRC_ALPHA}}},
    {{GL_MODULATE, {GL_PREVIOUS, GL_PRIMARY_COLOR, 0}, {GL_SRC_ALPHA, GL_SRC_COLOR, 0}},
     {GL_REPLACE, {GL_TEXTURE, 0, 0}, {GL_SRC_ALPHA, 0, 0}}},
};
constexpr BlendedQuadCombine kShapeOne = {
    {{GL_MODULATE, {GL_TEXTURE, GL_PRIMARY_COLOR, 0}, {GL_SRC_ALPHA, GL_SRC_COLOR, 0}},
     {GL_REPLACE, {GL_PRIMARY_COLOR, 0, 0}, {GL_SRC_ALPHA, 0, 0}}},
    {},
};

// The combine functions of mode with or without a second texture; null keeps the
// functions as they were.
const BlendedQuadCombine* CombineFor(int mode, bool twoTextures)
{
    if (mode == kQuadModulate)
        return twoTextures ? &kModulateTwo : &kModulateOne;
    if (mode == kQuadShape)
        return twoTextures ? &kShapeTwo : &kShapeOne;
    return nullptr;
}

}  // namespace

int COpenGLRenderer::BindBlendedQuad(CTexture* first, CTexture* second, int mode)
{
    if (!Prepare(first))
        return 0;
    // Two textures need unit 1; without it the first is drawn alone.
    const bool twoTextures = Prepare(second) && glActiveTextureARB;
    const BlendedQuadCombine* combine = CombineFor(mode, twoTextures);

    BindUnit(0, *first, GL_REPEAT);
    if (combine)
        combine->unit0.Apply(glState, 0);
    else
        glState.TexEnv(0, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    if (twoTextures) {
        BindUnit(1, *second, GL_REPEAT);
        if (combine)
            combine->unit1.Apply(glState, 1);
        else
            glState.TexEnv(1, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        DisableUnit(2);
    } else {
        DisableUnit(1);
    }
    return twoTextures ? 2 : 1;
}

void COpenGLRenderer::DrawBlendedQuad(CColor colour, uint8_t alpha, CTexture* first, CTexture* second, int mode)
{
    const int textures = BindBlendedQuad(first, second, mode);
    if (textures == 0) {
        DrawQuad(colour, alpha, nullptr);
        return;
    }
    static constexpr GLfloat kCorners[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    static constexpr GLfloat kCoords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    ++drawCalls;
    glBegin(GL_QUADS);
    glColor4ub(colour.r, colour.g, colour.b, alpha);
    for (int i = 0; i < 4; ++i) {
        TexCoord(0, kCoords[i][0], kCoords[i][1]);
        if (textures == 2)
            TexCoord(1, kCoords[i][0], kCoords[i][1]);
        glVertex3f(kCorners[i][0], kCorners[i][1], 0.0f);
    }
    glEnd();

    UnbindUnit(1);
    UnbindUnit(0);
}
