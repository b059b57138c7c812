#include "render/OpenGLRenderer.h"

#include "texture/Texture.h"

bool COpenGLRenderer::SelectUnit(int unit)
{
    if (glActiveTextureARB) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        return true;
    }
    return unit == 0;
}

void COpenGLRenderer::DisableUnit(int unit)
{
    if (SelectUnit(unit))
        glDisable(GL_TEXTURE_2D);
}

void COpenGLRenderer::UnbindUnit(int unit)
{
    if (!SelectUnit(unit))
        return;
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

bool COpenGLRenderer::BindUnit(int unit, const CTexture& texture, GLint wrap)
{
    if (!SelectUnit(unit))
        return false;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.glTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    return true;
}

void COpenGLRenderer::TexCoord(int unit, float u, float v)
{
    if (glMultiTexCoord2f)
        glMultiTexCoord2f(GL_TEXTURE0_ARB + unit, u, v);
    else if (unit == 0)
        glTexCoord2f(u, v);
}

bool COpenGLRenderer::Prepare(CTexture* texture)
{
    if (!texture || !texture->usable)
        return false;
    if (!texture->uploaded)
        texture->Upload();
    return texture->usable != 0;
}

void COpenGLRenderer::SetTargetTextureMatrix(const CTexture& stored, const CTexture& lightmap)
{
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(stored.widthF / lightmap.widthF, stored.heightF / lightmap.heightF, 1.0f);
    glMatrixMode(GL_MODELVIEW);
}

void COpenGLRenderer::ResetTextureMatrix(int unit)
{
    if (!SelectUnit(unit))
        return;
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}
