// texgen <outdir>: draws the program's 32 texture files as 24-bit BMP into outdir.
#include <cstdio>
#include <string>

#include "AlphaTextures.h"
#include "BmpWriter.h"
#include "DecalTextures.h"
#include "PictureTextures.h"
#include "SurfaceTextures.h"

namespace {

// One output file: its name, the edge length of its square image in pixels, and the function that
// paints it.
struct TextureFile {
    const char* fileName;
    int size;
    void (*draw)(CImage&);
};

// Keep this a multiple of 64, the largest noise cell in the surface textures, or their lattices no
// longer fit the width.
constexpr int kSurfaceSize = 256;
constexpr int kDecalSize = 128;
constexpr int kFalloffSize = 64;
constexpr int kGlyphSize = 128;

// The table holds plain pointers taking only an image, so the level is fixed as a template
// argument, giving a separate function for each level.
template <int Level> void Falloff(CImage& image) { DrawFalloff(image, Level); }
template <int Value> void Digit(CImage& image) { DrawDigit(image, Value); }

// Rows do not depend on each other; adding a texture takes one more row.
const TextureFile kFiles[] = {
    {"vurel1.bmp", kSurfaceSize, DrawPicture},
    {"wall1.bmp", kSurfaceSize, DrawBrickWall},
    {"blood1.bmp", kDecalSize, DrawBlood},
    {"alienblood1.bmp", kDecalSize, DrawAlienBlood},
    {"explmark1.bmp", kDecalSize, DrawExplosionMark},
    {"bullethole1.bmp", kDecalSize, DrawBulletHole},
    {"crack1.bmp", kDecalSize, DrawCrack},
    {"lightmap0.bmp", kFalloffSize, Falloff<0>},
    {"lightmap1.bmp", kFalloffSize, Falloff<1>},
    {"lightmap2.bmp", kFalloffSize, Falloff<2>},
    {"lightmap3.bmp", kFalloffSize, Falloff<3>},
    {"lightmap4.bmp", kFalloffSize, Falloff<4>},
    {"lightmap5.bmp", kFalloffSize, Falloff<5>},
    {"lightmap6.bmp", kFalloffSize, Falloff<6>},
    {"lightmap7.bmp", kFalloffSize, Falloff<7>},
    {"lightmap8.bmp", kFalloffSize, Falloff<8>},
    {"lightmap9.bmp", kFalloffSize, Falloff<9>},
    {"a0.bmp", kGlyphSize, Digit<0>},
    {"a1.bmp", kGlyphSize, Digit<1>},
    {"a2.bmp", kGlyphSize, Digit<2>},
    {"a3.bmp", kGlyphSize, Digit<3>},
    {"a4.bmp", kGlyphSize, Digit<4>},
    {"a5.bmp", kGlyphSize, Digit<5>},
    {"a6.bmp", kGlyphSize, Digit<6>},
    {"a7.bmp", kGlyphSize, Digit<7>},
    {"a8.bmp", kGlyphSize, Digit<8>},
    {"a9.bmp", kGlyphSize, Digit<9>},
    {"ground1.bmp", kSurfaceSize, DrawGround},
    {"dirt1.bmp", kSurfaceSize, DrawDirt},
    {"grass1.bmp", kSurfaceSize, DrawGrass},
    {"stone.bmp", kSurfaceSize, DrawStone},
    {"trface1.bmp", kSurfaceSize, DrawFace},
};

} // namespace

// Returns 2 for a wrong argument count, 1 when a file cannot be written and 0 when all are done.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: texgen <outdir>\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const TextureFile& file : kFiles) {
        // A new image for each row keeps one texture's pixels out of the next and allows sizes to
        // differ.
        CImage image(file.size, file.size);
        file.draw(image);
        const std::string path = dir + "/" + file.fileName;
        // The first failure ends the run; files written before it stay in place.
        if (!WriteBmp(image, path)) {
            std::fprintf(stderr, "texgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
