/*
 * Sends unit selection, enabling and binding through glState, and uploads textures when they are
 * needed. Uploads change GL state behind that cache, so Prepare and PrepareDynamic follow each one
 * with ForgetUpload. A texture has to be prepared before BindUnit, which binds glTexture as it
 * finds it.
 */
#include "render/OpenGLRenderer.h"

#include "texture/Texture.h"

bool COpenGLRenderer::SelectUnit(int unit) { return glState.SelectUnit(unit); }

void COpenGLRenderer::DisableUnit(int unit) { glState.EnableTexture(unit, false); }

void COpenGLRenderer::UnbindUnit(int unit)
{
    glState.BindTextureOnly(unit, 0);
    glState.EnableTexture(unit, false);
}

bool COpenGLRenderer::BindUnit(int unit, const CTexture& texture, GLint wrap)
{
    glState.EnableTexture(unit, true);
    return glState.BindTexture(unit, texture.glTexture, wrap, texture.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
}

void COpenGLRenderer::TexCoord(int unit, float u, float v)
{
    // Without the extension, coordinates for units other than 0 are dropped.
    if (glMultiTexCoord2f)
        glMultiTexCoord2f(GL_TEXTURE0_ARB + unit, u, v);
    else if (unit == 0)
        glTexCoord2f(u, v);
}

bool COpenGLRenderer::Prepare(CTexture* texture)
{
    if (!texture || !texture->usable)
        return false;
    if (!texture->uploaded) {
        texture->Upload();
        ForgetUpload(*texture);
    }
    // Read after the upload, so that a texture it leaves unusable is refused.
    return texture->usable != 0;
}

void COpenGLRenderer::PrepareDynamic(CTexture& texture)
{
    if (!texture.dirty)
        return;
    texture.UploadDynamic();
    ForgetUpload(texture);
}

void COpenGLRenderer::ForgetUpload(const CTexture& texture)
{
    // Uploads enable, bind and set the environment on the selected unit.
    glState.ForgetUnitState();
    glState.ForgetTexture(texture.glTexture);
    // Lit copies of the texels it had are out of date.
    lightTargets.Forget(&texture);
}
