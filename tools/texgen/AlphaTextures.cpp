#include "AlphaTextures.h"

#include <cmath>

#include "Shapes.h"

namespace {

// Segments a..g of a seven-segment digit: top, upper right, lower right, bottom,
// lower left, upper left, middle; bit i of a mask lights segment i.
constexpr unsigned char kDigitMasks[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

struct Stroke {
    float ax, ay, bx, by;
};

constexpr float kLeft = 0.32f;
constexpr float kRight = 0.68f;
constexpr float kTop = 0.16f;
constexpr float kMiddle = 0.5f;
constexpr float kBottom = 0.84f;
constexpr Stroke kSegments[7] = {
    {kLeft, kTop, kRight, kTop},       {kRight, kTop, kRight, kMiddle},   {kRight, kMiddle, kRight, kBottom},
    {kLeft, kBottom, kRight, kBottom}, {kLeft, kMiddle, kLeft, kBottom},  {kLeft, kTop, kLeft, kMiddle},
    {kLeft, kMiddle, kRight, kMiddle},
};
constexpr float kStrokeHalfWidth = 0.045f;

} // namespace

void DrawFalloff(CImage& image, int level)
{
    // Higher exponents give a dimmer disc with a longer, softer tail.
    const float exponent = 1.5f + 0.6f * level;
    // Radius of the central texels, which stay at full strength.
    const float core = std::sqrt(2.0f) / image.Width();
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const float dx = (x + 0.5f) / image.Width() * 2.0f - 1.0f;
            const float dy = (y + 0.5f) / image.Height() * 2.0f - 1.0f;
            const float r = std::fmax(0.0f, std::hypot(dx, dy) - core) / (1.0f - core);
            image.SetGray(x, y, r < 1.0f ? 255.0f * std::pow(1.0f - r * r, exponent) : 0.0f);
        }
    }
}

void DrawDigit(CImage& image, int digit)
{
    const unsigned mask = kDigitMasks[digit % 10];
    const float soft = 2.0f / image.Width();
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const float u = (x + 0.5f) / image.Width();
            const float v = (y + 0.5f) / image.Height();
            float alpha = 0.0f;
            for (int s = 0; s < 7; ++s) {
                if (mask & (1u << s)) {
                    const Stroke& k = kSegments[s];
                    alpha = std::fmax(alpha, Band(SegmentDistance(u, v, k.ax, k.ay, k.bx, k.by), kStrokeHalfWidth, soft));
                }
            }
            image.SetGray(x, y, 255.0f * alpha);
        }
    }
}
