#include "render/ShaderRenderer.h"

#include "render/RendererCodes.h"
#include "texture/Texture.h"

namespace {

constexpr int kOpaque = 255;

}  // namespace

bool CShaderRenderer::Prepare(CTexture* texture)
{
    if (!texture || !texture->usable)
        return false;
    if (!texture->uploaded)
        UploadFileTexture(*texture);
    return texture->usable != 0 && texture->uploaded != 0;
}

void CShaderRenderer::PrepareDynamic(CTexture& texture)
{
    if (texture.dirty)
        UploadDynamicTexture(texture);
}

void CShaderRenderer::UploadFileTexture(CTexture& texture)
{
    if (!texture.pixels && !texture.Load()) {
        texture.usable = 0;
        return;
    }
    // File texels are red, green, blue and alpha; an alpha-only texture keeps its alpha
    // alone, a colour texture is opaque.
    if (texture.format == kFormatAlpha)
        UploadTexels(texture, 0, 1, 2, 3, true);
    else
        UploadTexels(texture, 0, 1, 2, -1, false);
}

void CShaderRenderer::UploadDynamicTexture(CTexture& texture)
{
    if (!texture.pixels || texture.width <= 0 || texture.height <= 0)
        return;
    // Dynamic texels are blue, green, red and an unused byte.
    const uint8_t mipmaps = texture.mipmaps;
    texture.mipmaps = 0;
    UploadTexels(texture, 2, 1, 0, -1, false);
    texture.mipmaps = mipmaps;
    texture.dirty = 0;
    texture.usable = 1;
}

void CShaderRenderer::UploadTexels(CTexture& texture, int red, int green, int blue, int alphaOffset,
                                   bool alphaOnly)
{
    if (!glContext || !texture.pixels || texture.width <= 0 || texture.height <= 0)
        return;
    // Drawing still to come may read the texture's present texels.
    Flush();
    const size_t texels = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height);
    if (uploadTexels.size() < texels * 4)
        uploadTexels.resize(texels * 4);
    const uint8_t* in = texture.pixels;
    uint8_t* out = uploadTexels.data();
    for (size_t i = 0; i < texels; ++i, in += 4, out += 4) {
        out[0] = alphaOnly ? 0 : in[red];
        out[1] = alphaOnly ? 0 : in[green];
        out[2] = alphaOnly ? 0 : in[blue];
        out[3] = alphaOffset < 0 ? kOpaque : in[alphaOffset];
    }
    if (!texture.uploaded || texture.glTexture == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        texture.glTexture = name;
        texture.uploaded = 1;
    }
    glState.SelectUnit(0);
    glBindTexture(GL_TEXTURE_2D, texture.glTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 uploadTexels.data());
    if (texture.mipmaps)
        UploadMipmaps(texture.width, texture.height);
    ForgetUpload(texture);
}

void CShaderRenderer::UploadMipmaps(int width, int height)
{
    // A square power-of-two texture's levels are made here as gluBuild2DMipmaps makes
    // them, each texel the rounded mean of four; other sizes by the driver.
    if (width != height || (width & (width - 1)) != 0) {
        glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    uint8_t* texels = uploadTexels.data();
    for (int level = 1, size = width / 2; size >= 1; ++level, size /= 2) {
        const int from = size * 2;
        // In place: output texel (x, y) only reads texels at or after its own offset.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                for (int c = 0; c < 4; ++c) {
                    const uint8_t* s = texels + (static_cast<size_t>(2 * y) * from + 2 * x) * 4 + c;
                    const int sum = s[0] + s[4] + s[from * 4] + s[from * 4 + 4];
                    texels[(static_cast<size_t>(y) * size + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
                }
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    }
}

void CShaderRenderer::ForgetUpload(const CTexture& texture)
{
    glState.ForgetUnitState();
    glState.ForgetTexture(texture.glTexture);
    // Lit copies of the texels it had are out of date.
    lightTargets.Forget(&texture);
}

void CShaderRenderer::BindBatchTextures(const Batch& batch)
{
    for (int unit = 0; unit < 2; ++unit) {
        if (batch.texture[unit] == 0)
            continue;
        if (batch.wrap[unit] == 0)
            glState.BindTextureOnly(unit, batch.texture[unit]);
        else
            glState.BindTexture(unit, batch.texture[unit], batch.wrap[unit], batch.minFilter[unit]);
    }
}
