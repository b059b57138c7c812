/*
 * Colours each pixel by its offset from the centre, testing disc, hexagon, edges and faces in that
 * order; a pixel that fails one of the first two tests keeps the colour it has so far.
 */
#include "app/AppIconPixels.h"

namespace {

constexpr float kGrid = 32.0f;            // the size the shapes are laid out for
constexpr float kDiscRadius = 15.5f;      // grid units
constexpr int kChannels = 4;

}  // namespace

void DrawAppIcon(uint8_t* rgba, int size)
{
    // For size 32 this is 15.5, so pixels 15 and 16 lie at -0.5 and +0.5 and the shape is
    // symmetric.
    const float centre = (size - 1) * 0.5f;
    const float unit = kGrid / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = rgba + (y * size + x) * kChannels;
            const float dx = (x - centre) * unit;
            const float dy = (y - centre) * unit;
            const float r2 = dx * dx + dy * dy;
            p[0] = p[1] = p[2] = 0;
            p[3] = r2 <= kDiscRadius * kDiscRadius ? 255 : 0;
            if (!p[3])
                continue;
            p[0] = 24; p[1] = 24; p[2] = 48;
            // Hexagon of the cube: |dx| <= 12 and |dy| + |dx| / 2 <= 13.
            const float ax = dx < 0 ? -dx : dx;
            const float ay = dy < 0 ? -dy : dy;
            if (ax > 12.0f || ay + ax * 0.5f > 13.0f)
                continue;
            // Rows run downwards, so negative dy is the upper half. At ax = 8 the top face lies
            // above dy = -4.
            const bool top = dy < -ax * 0.5f + 0.0f && dy < 0.0f;
            // The last two terms draw the inner edges: a band one unit high along the top face's
            // lower border, and the vertical line between the side faces.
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
