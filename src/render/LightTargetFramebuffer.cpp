/*
 * Grows the light pass's render target by releasing it and making it anew, through the create and
 * release steps each renderer supplies.
 */
#include "render/LightTargetFramebuffer.h"

#include "render/LightTargets.h"
#include "render/RendererCodes.h"
#include "texture/TexelSize.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

void CLightTargetFramebuffer::ResizeLightTarget(int width, int height)
{
    CTexture& target = g_textureTable.lightmapTarget;
    if (width > kMaxTexelDimension || height > kMaxTexelDimension)
        return;
    const int previousWidth = target.width;
    const int previousHeight = target.height;
    int newWidth = 0;
    int newHeight = 0;
    CLightTargets::GrownSize(previousWidth, previousHeight, width, height, newWidth, newHeight);
    // The target's old size is needed again below when the new one cannot be made.
    ReleaseFramebuffer();
    target.ReleaseApiTexture(kApiOpenGL);
    CreateFramebuffer(newWidth, newHeight);
    // The usable flag is how CreateFramebuffer reports failure. Whatever the failed attempt left
    // is released before the old size, read before the first release, is made again.
    if (!target.usable) {
        ReleaseFramebuffer();
        target.ReleaseApiTexture(kApiOpenGL);
        CreateFramebuffer(previousWidth, previousHeight);
    }
}
