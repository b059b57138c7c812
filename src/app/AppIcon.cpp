#include "app/AppIcon.h"

#include <cstdint>

#include <FL/Fl_RGB_Image.H>

namespace {

constexpr int kIconResource = 128;
constexpr int kSize = 32;
constexpr int kChannels = 4;

// A yellow-edged blue cube seen corner-on over a dark disc: three rhombic faces in
// three shades, drawn per pixel from the distance to the centre and the sector.
void DrawIcon(uint8_t* pixels)
{
    const float centre = (kSize - 1) * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            uint8_t* p = pixels + (y * kSize + x) * kChannels;
            const float dx = x - centre;
            const float dy = y - centre;
            const float r2 = dx * dx + dy * dy;
            p[0] = p[1] = p[2] = 0;
            p[3] = r2 <= centre * centre ? 255 : 0;
            if (!p[3])
                continue;
            p[0] = 24; p[1] = 24; p[2] = 48;
            // Hexagon of the cube: |dx| <= 12 and |dy| + |dx| / 2 <= 13.
            const float ax = dx < 0 ? -dx : dx;
            const float ay = dy < 0 ? -dy : dy;
            if (ax > 12.0f || ay + ax * 0.5f > 13.0f)
                continue;
            const bool top = dy < -ax * 0.5f + 0.0f && dy < 0.0f;
            const bool edge = ax > 11.0f || ay + ax * 0.5f > 12.0f || (top && dy > -ax * 0.5f - 1.0f) ||
                              (!top && ax < 0.8f);
            if (edge) {
                p[0] = 255; p[1] = 220; p[2] = 40;
            } else if (top) {
                p[0] = 120; p[1] = 170; p[2] = 255;
            } else if (dx < 0) {
                p[0] = 50; p[1] = 90; p[2] = 200;
            } else {
                p[0] = 30; p[1] = 55; p[2] = 140;
            }
        }
}

}  // namespace

const Fl_RGB_Image* LoadAppIcon(int resourceId)
{
    if (resourceId != kIconResource)
        return nullptr;
    static uint8_t pixels[kSize * kSize * kChannels];
    static const bool drawn = (DrawIcon(pixels), true);
    static const Fl_RGB_Image icon(pixels, kSize, kSize, kChannels);
    return drawn ? &icon : nullptr;
}
