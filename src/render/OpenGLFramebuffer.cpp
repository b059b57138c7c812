#include "render/OpenGLRenderer.h"

#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

constexpr int kTargetApiType = 1;
constexpr int kTargetSize = 512;

}  // namespace

void COpenGLRenderer::CreateFramebuffer()
{
    CTexture& target = g_textureTable.lightmapTarget;
    target.CreateRenderTarget(kTargetApiType, kTargetSize, kTargetSize);
    framebuffer = 0;
    renderbuffer = 0;
    // The entry points exist exactly when the extension string names framebuffer objects.
    if (glGenFramebuffersEXT) {
        glGenFramebuffersEXT(1, &framebuffer);
        glGenRenderbuffersEXT(1, &renderbuffer);
    }
    if (framebuffer != 0 && renderbuffer != 0) {
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, renderbuffer);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, target.width, target.height);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, target.glTexture, 0);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                     renderbuffer);
        const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE_EXT)
            ReleaseFramebuffer();
    } else {
        ReleaseFramebuffer();
    }
    renderingToTarget = false;
}

void COpenGLRenderer::ReleaseFramebuffer()
{
    DeleteFramebufferObjects();
    g_textureTable.lightmapTarget.usable = 0;
}

void COpenGLRenderer::DeleteFramebufferObjects()
{
    if (framebuffer != 0) {
        glDeleteFramebuffersEXT(1, &framebuffer);
        framebuffer = 0;
    }
    if (renderbuffer != 0) {
        glDeleteRenderbuffersEXT(1, &renderbuffer);
        renderbuffer = 0;
    }
}
