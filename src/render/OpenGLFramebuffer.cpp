/*
 * Makes and deletes the off-screen targets of the light tiles: the first with a depth buffer, the
 * second with colour only and not made before StartNextFilling wants it. Creation binds GL objects
 * directly, so glState.Forget follows it. A target that fails is released, its names set back to 0
 * and usable cleared, and CreateSecondTarget tests these before it builds on the first target.
 */
#include "render/OpenGLRenderer.h"

#include "render/RendererCodes.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

void COpenGLRenderer::CreateFramebuffer()
{
    CreateFramebuffer(CLightTargets::kInitialSize, CLightTargets::kInitialSize);
}

void COpenGLRenderer::CreateFramebuffer(int width, int height)
{
    CTexture& target = g_textureTable.lightmapTarget;
    target.CreateRenderTarget(kApiOpenGL, width, height);
    framebuffer = 0;
    renderbuffer = 0;
    // The entry points exist exactly when the extension string names framebuffer objects.
    if (glGenFramebuffersEXT) {
        glGenFramebuffersEXT(1, &framebuffer);
        glGenRenderbuffersEXT(1, &renderbuffer);
    }
    if (framebuffer != 0 && renderbuffer != 0) {
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, renderbuffer);
        // The size comes from target, not from the arguments, because this extension demands
        // attachments of equal size.
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, target.width, target.height);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, target.glTexture, 0);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                     renderbuffer);
        // Kept in a variable because the clear needs the framebuffer bound, while the release
        // waits until it is unbound.
        const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
        if (status == GL_FRAMEBUFFER_COMPLETE_EXT)
            ClearBoundTarget();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE_EXT)
            ReleaseFramebuffer();
    } else {
        // One of the two names may exist; the release deletes whichever does.
        ReleaseFramebuffer();
    }
    renderingToTarget = false;
    lightTargets.SetSize(target.width, target.height);
    // A new first target gives the second another try, at the new size.
    secondTargetRefused = false;
    glState.Forget();
}

CTexture& COpenGLRenderer::TargetTexture(int target)
{
    return target == 1 ? secondTarget : g_textureTable.lightmapTarget;
}

bool COpenGLRenderer::CreateSecondTarget()
{
    if (secondFramebuffer != 0)
        return true;
    const CTexture& first = g_textureTable.lightmapTarget;
    // A nonzero framebuffer also shows that the entry points called below exist.
    if (secondTargetRefused || framebuffer == 0 || !first.usable)
        return false;
    secondTarget.CreateRenderTarget(kApiOpenGL, first.width, first.height);
    glGenFramebuffersEXT(1, &secondFramebuffer);
    bool complete = false;
    if (secondFramebuffer != 0 && secondTarget.glTexture != 0) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, secondFramebuffer);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, secondTarget.glTexture,
                                  0);
        complete = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
        if (complete)
            ClearBoundTarget();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    }
    // Making the texture bound it behind the cache.
    glState.Forget();
    if (!complete) {
        DeleteSecondTarget();
        // Remembered so that a failed attempt is not repeated at each filling.
        secondTargetRefused = true;
    }
    return complete;
}

void COpenGLRenderer::StartNextFilling()
{
    // When no second target can be made, the tiles are still dropped and filling goes on with the
    // first.
    if (lightTargets.TargetCount() < CLightTargets::kMaxTargets && CreateSecondTarget())
        lightTargets.AddSecondTarget();
    lightTargets.Reset();
}

void COpenGLRenderer::ClearBoundTarget()
{
    // The gaps between tiles are never drawn into: they stay black, as the border outside
    // a lightmap of its own would be.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    // glClear obeys the scissor box and the colour mask, so both are opened here; the pop restores
    // them and the clear colour. The caller must have bound the target's framebuffer.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

void COpenGLRenderer::DeleteSecondTarget()
{
    if (secondFramebuffer != 0) {
        glDeleteFramebuffersEXT(1, &secondFramebuffer);
        secondFramebuffer = 0;
    }
    // Outside the test above, because CreateSecondTarget makes the texture before it has a
    // framebuffer name.
    secondTarget.ReleaseApiTexture(kApiOpenGL);
    secondTarget.usable = 0;
}

void COpenGLRenderer::ReleaseFramebuffer()
{
    DeleteFramebufferObjects();
    g_textureTable.lightmapTarget.usable = 0;
}

void COpenGLRenderer::DeleteFramebufferObjects()
{
    DeleteSecondTarget();
    if (framebuffer != 0) {
        glDeleteFramebuffersEXT(1, &framebuffer);
        framebuffer = 0;
    }
    if (renderbuffer != 0) {
        glDeleteRenderbuffersEXT(1, &renderbuffer);
        renderbuffer = 0;
    }
}
