/*
 * Fills a texture object by hand with a 4 x 4 image of one colour, so that no image file is
 * needed.
 */
#include "SolidTexture.h"

#include "texture/Texture.h"

void MakeSolidTexture(CTexture& texture, int format, CColor colour, uint8_t alpha)
{
    constexpr int kEdge = 4;
    texture.Define("solid", "", format, 0, 1);
    texture.width = kEdge;
    texture.height = kEdge;
    texture.widthF = kEdge;
    texture.heightF = kEdge;
    // Four bytes a pixel whatever the format, 64 in all.
    texture.pixels = new uint8_t[kEdge * kEdge * 4];
    for (int i = 0; i < kEdge * kEdge; ++i) {
        texture.pixels[4 * i + 0] = colour.r;
        texture.pixels[4 * i + 1] = colour.g;
        texture.pixels[4 * i + 2] = colour.b;
        texture.pixels[4 * i + 3] = alpha;
    }
}
