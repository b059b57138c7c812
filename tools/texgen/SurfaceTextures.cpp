/*
 * Paints wall and floor textures, computing each pixel on its own from a noise source with a fixed
 * seed, so every run gives the same image. Pixel coordinates are divided by a cell size, and the
 * noise period is the width over the horizontal cell size, as in 256 / 16 = 16, so the lattice
 * wraps just where a row of pixels ends. The width should thus be a multiple of the cell sizes,
 * the largest being 64.
 */
#include "SurfaceTextures.h"

#include <cmath>

#include "Noise.h"

namespace {

constexpr int kBricksPerRow = 4;
// Must stay even, or the half-brick shift would not alternate across the top and bottom edges when
// tiled.
constexpr int kBrickRows = 8;
// Mortar half-width as a fraction of a brick's height.
constexpr float kMortar = 0.08f;

} // namespace

void DrawBrickWall(CImage& image)
{
    const CNoise noise(11);
    const Rgb mortar{178, 170, 156};
    const Rgb brick{150, 62, 44};
    const float w = static_cast<float>(image.Width());
    const float h = static_cast<float>(image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const float rowF = (y + 0.5f) / h * kBrickRows;
            const int row = static_cast<int>(rowF);
            // Every other row is shifted by half a brick.
            const float colF = (x + 0.5f) / w * kBricksPerRow + ((row & 1) ? 0.5f : 0.0f);
            // In shifted rows colF reaches almost 4.5; the modulo turns column 4 into 0, so the
            // half bricks at the left and right edges share one tone and join up.
            const int col = static_cast<int>(colF) % kBricksPerRow;
            const float fy = rowF - row;
            // In units of a brick's height: a brick is twice as wide as tall.
            const float fx = (colF - std::floor(colF)) * 2.0f;
            // Distance to the nearest joint, in brick heights on both axes so that mortar is
            // equally thick all round. At 256 pixels a brick is 32 high, and 0.08 is about 2.5
            // pixels on each side of a joint.
            const float edge = std::fmin(std::fmin(fy, 1.0f - fy), std::fmin(fx, 2.0f - fx));
            const float inBrick = SmoothStep(kMortar, kMortar + 0.04f, edge);
            const float grain = noise.Fractal(x / 16.0f, y / 16.0f, image.Width() / 16, 4);
            // Hashing the brick's column and row gives one tone, 0.8 to 1.15, for the whole brick.
            const float tone = 0.8f + 0.35f * noise.Hash(col, row);
            const Rgb face = Shade(brick, tone * (0.75f + 0.5f * grain));
            const Rgb joint = Shade(mortar, 0.8f + 0.3f * grain);
            image.Set(x, y, Mix(joint, face, inBrick));
        }
    }
}

void DrawGround(CImage& image)
{
    const CNoise noise(23);
    const Rgb base{120, 108, 90};
    const Rgb pebble{160, 152, 140};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const float n = noise.Fractal(x / 32.0f, y / 32.0f, image.Width() / 32, 5);
            float cell = 0.0f;
            float second = 0.0f;
            const float d = noise.Cells(x / 16.0f, y / 16.0f, image.Width() / 16, cell, second);
            // Only cells with a hash above 0.6 hold a pebble. It is solid to 0.18 of a 16-pixel
            // cell, about 3 pixels, and gone at 0.3, about 5.
            const float stone = cell > 0.6f ? 1.0f - SmoothStep(0.18f, 0.3f, d) : 0.0f;
            image.Set(x, y, Mix(Shade(base, 0.7f + 0.6f * n), Shade(pebble, 0.8f + 0.3f * n), stone));
        }
    }
}

void DrawDirt(CImage& image)
{
    const CNoise noise(37);
    const Rgb light{132, 92, 58};
    const Rgb dark{72, 48, 30};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const float n = noise.Fractal(x / 64.0f, y / 64.0f, image.Width() / 64, 6);
            // Hashed per pixel, not interpolated, so specks are single dark pixels.
            const float speck = noise.Hash(x, y) > 0.93f ? 0.7f : 1.0f;
            image.Set(x, y, Shade(Mix(dark, light, SmoothStep(0.25f, 0.75f, n)), speck));
        }
    }
}

void DrawGrass(CImage& image)
{
    const CNoise noise(41);
    const Rgb light{96, 160, 56};
    const Rgb dark{34, 82, 24};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const float patches = noise.Fractal(x / 64.0f, y / 64.0f, image.Width() / 64, 3);
            // Noise stretched along y reads as blades.
            const float blades = noise.Fractal(x / 2.0f, y / 16.0f, image.Width() / 2, 2);
            // The weights add up to 1, keeping t in 0..1 for the thresholds below.
            const float t = 0.6f * blades + 0.4f * patches;
            image.Set(x, y, Mix(dark, light, SmoothStep(0.3f, 0.8f, t)));
        }
    }
}

void DrawStone(CImage& image)
{
    const CNoise noise(53);
    const Rgb rock{138, 136, 132};
    const Rgb crevice{52, 50, 48};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            float cell = 0.0f;
            float second = 0.0f;
            const float d = noise.Cells(x / 32.0f, y / 32.0f, image.Width() / 32, cell, second);
            // The two nearest points are equally far on a border between cells, so the difference
            // falls to 0 there and draws the crevice. This also hides the jump in cell tone from
            // one stone to the next.
            const float gap = SmoothStep(0.04f, 0.12f, second - d);
            const float grain = noise.Fractal(x / 8.0f, y / 8.0f, image.Width() / 8, 3);
            const Rgb face = Shade(rock, (0.75f + 0.35f * cell) * (0.85f + 0.3f * grain));
            image.Set(x, y, Mix(crevice, face, gap));
        }
    }
}
