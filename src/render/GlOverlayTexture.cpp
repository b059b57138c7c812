/*
 * Checks the context's limit and the view size before making anything, so a false return leaves no
 * texture name to delete.
 */
#include "render/GlOverlayTexture.h"

#include "render/OverlayMask.h"

bool GenOverlayTexture(int viewWidth, int viewHeight, GLuint& texture, int& width, int& height)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize <= 0 || viewWidth <= 0 || viewHeight <= 0)
        return false;
    COverlayMask::TextureSize(viewWidth, viewHeight, maxSize, width, height);
    glGenTextures(1, &texture);
    return true;
}
