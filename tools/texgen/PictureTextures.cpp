/*
 * Paints two pictures pixel by pixel, back to front: later shapes are mixed over earlier ones with
 * a coverage of 0..1, so the order of the Mix calls decides what hides what. Positions are pixel
 * centres scaled to 0..1, with v growing downwards. One texel, taken from the width, softens edges
 * on both axes, which suits the square images main makes.
 */
#include "PictureTextures.h"

#include <cmath>

#include "Noise.h"

namespace {

constexpr float kPi = 3.14159265f;

// Coverage of a disc of radius r around (cx, cy) at p, softened over one texel.
float Disc(float px, float py, float cx, float cy, float r, float texel)
{
    // The ramp is centred on r, so softening does not change the apparent size.
    return 1.0f - SmoothStep(r - texel, r + texel, std::hypot(px - cx, py - cy));
}

// Coverage of an ellipse with radii (rx, ry).
float Ellipse(float px, float py, float cx, float cy, float rx, float ry, float texel)
{
    const float d = std::hypot((px - cx) / rx, (py - cy) / ry);
    // d is 1 on the outline, so the texel is rescaled by ry. The ramp is therefore a texel wide
    // vertically but rx / ry texels horizontally: about 5 for a brow of 0.08 by 0.015.
    return 1.0f - SmoothStep(1.0f - texel / ry, 1.0f + texel / ry, d);
}

Rgb Landscape(const CNoise& noise, float u, float v, float texel)
{
    // Sky from deep blue at the top to orange at the horizon, with a sun.
    const float horizon = 0.62f;
    Rgb colour = Mix(Rgb{40, 60, 160}, Rgb{250, 150, 70}, SmoothStep(0.0f, horizon, v));
    colour = Mix(colour, Rgb{255, 236, 120}, Disc(u, v, 0.68f, 0.42f, 0.11f, texel));
    // Two mountain ranges with noisy ridges.
    const float far = 0.42f + 0.12f * noise.Fractal(u * 6.0f, 0.5f, 64, 4);
    // Everything below the ridge line is filled, covering any part of the sun there. The fixed
    // second noise coordinate makes the ridge a function of u alone, between 0.42 and 0.54.
    colour = Mix(colour, Rgb{120, 80, 150}, SmoothStep(far - texel, far + texel, v));
    // Noise row 3.5 instead of 0.5 gives this ridge its own outline. It ends by 0.6, above the
    // horizon, so a green shore remains down to the lake at 0.67.
    const float nearRidge = 0.5f + 0.1f * noise.Fractal(u * 4.0f, 3.5f, 64, 4);
    colour = Mix(colour, Rgb{50, 120, 70}, SmoothStep(nearRidge - texel, nearRidge + texel, v));
    // A lake reflecting the sky below the horizon, with ripples.
    if (v > horizon + 0.05f) {
        const float ripple = 0.85f + 0.15f * std::sin((v * 90.0f) + 3.0f * noise.Value(u * 8.0f, v * 8.0f, 64));
        colour = Shade(Mix(Rgb{30, 90, 170}, Rgb{80, 170, 220}, (v - horizon) * 2.0f), ripple);
    }
    return colour;
}

} // namespace

void DrawPicture(CImage& image)
{
    const CNoise noise(67);
    const float texel = 1.0f / image.Width();
    const float frame = 0.06f;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const float u = (x + 0.5f) * texel;
            const float v = (y + 0.5f) / image.Height();
            const float edge = std::fmin(std::fmin(u, 1.0f - u), std::fmin(v, 1.0f - v));
            if (edge < frame) {
                // The sine is 0 at both sides of the frame and 1 midway, so brightness runs 0.7,
                // 1.2, 0.7 and the frame looks rounded.
                const float bevel = 0.7f + 0.5f * std::sin(edge / frame * kPi);
                image.Set(x, y, Shade(Rgb{150, 110, 40}, bevel));
                continue;
            }
            // The area inside the frame is stretched back to 0..1, so the landscape is fitted, not
            // cropped: u = 0.06 becomes 0 and 0.94 becomes 1.
            image.Set(x, y, Landscape(noise, (u - frame) / (1 - 2 * frame), (v - frame) / (1 - 2 * frame), texel));
        }
    }
}

void DrawFace(CImage& image)
{
    const float texel = 1.0f / image.Width();
    const Rgb background{70, 110, 170};
    const Rgb skin{236, 190, 150};
    const Rgb hair{90, 52, 26};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const float u = (x + 0.5f) * texel;
            const float v = (y + 0.5f) / image.Height();
            Rgb c = Mix(background, Shade(background, 0.6f), v);
            c = Mix(c, hair, Ellipse(u, v, 0.5f, 0.42f, 0.38f, 0.36f, texel));
            // Skin sits lower than the hair and is narrower, leaving hair visible on top from v =
            // 0.06 to 0.16 and at the sides.
            c = Mix(c, skin, Ellipse(u, v, 0.5f, 0.54f, 0.32f, 0.38f, texel));
            // Eyes: white, iris, pupil; brows.
            for (float ex : {0.37f, 0.63f}) {
                c = Mix(c, Rgb{250, 250, 250}, Ellipse(u, v, ex, 0.46f, 0.07f, 0.045f, texel));
                c = Mix(c, Rgb{60, 130, 80}, Disc(u, v, ex, 0.46f, 0.032f, texel));
                c = Mix(c, Rgb{10, 10, 10}, Disc(u, v, ex, 0.46f, 0.014f, texel));
                c = Mix(c, hair, Ellipse(u, v, ex, 0.38f, 0.08f, 0.015f, texel));
            }
            // Nose and cheeks.
            c = Mix(c, Shade(skin, 0.8f), Ellipse(u, v, 0.5f, 0.58f, 0.035f, 0.07f, texel));
            // Half coverage lets the skin show through as a blush.
            c = Mix(c, Rgb{240, 150, 140}, 0.5f * Disc(u, v, 0.3f, 0.64f, 0.05f, texel));
            c = Mix(c, Rgb{240, 150, 140}, 0.5f * Disc(u, v, 0.7f, 0.64f, 0.05f, texel));
            // A smile: the lower part of a ring.
            const float ring = std::fabs(std::hypot(u - 0.5f, v - 0.64f) - 0.14f);
            // The ring has radius 0.14 around (0.5, 0.64); keeping only v > 0.70 leaves an arc
            // whose lowest point is at 0.78.
            const float mouth = v > 0.70f ? 1.0f - SmoothStep(0.012f, 0.012f + texel * 2, ring) : 0.0f;
            c = Mix(c, Rgb{170, 40, 50}, mouth);
            image.Set(x, y, c);
        }
    }
}
