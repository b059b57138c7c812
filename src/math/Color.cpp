#include "math/Color.h"

namespace {

// 1/255 as a single-precision constant (slightly above the exact value).
constexpr float kInverse255 = 0.003921569f;

uint8_t ModulateChannel(uint8_t a, uint8_t o) { return static_cast<uint8_t>(a * o / 255); }

// Truncation toward zero, clamped to 0..255; compared as float first so that large
// factors never reach an out-of-range conversion. NaN gives 0.
uint8_t ScaleChannel(uint8_t channel, float factor)
{
    const float v = channel * factor;
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return static_cast<uint8_t>(static_cast<int>(v));
}

// (255 - a) * o * K + a never exceeds 255.999 for bytes, so the truncation fits.
uint8_t ScreenChannel(uint8_t a, uint8_t o)
{
    const float v = static_cast<float>((255 - a) * o) * kInverse255 + static_cast<float>(a);
    return static_cast<uint8_t>(static_cast<int>(v));
}

} // namespace

void CColor::Set(uint8_t r_, uint8_t g_, uint8_t b_)
{
    r = r_;
    g = g_;
    b = b_;
}

CColor CColor::Modulate(CColor other) const
{
    if (other.r == 255 && other.g == 255 && other.b == 255)
        return *this;
    return CColor(ModulateChannel(r, other.r), ModulateChannel(g, other.g), ModulateChannel(b, other.b));
}

CColor CColor::Scaled(float factor) const
{
    return CColor(ScaleChannel(r, factor), ScaleChannel(g, factor), ScaleChannel(b, factor));
}

CColor CColor::Screen(CColor other) const
{
    return CColor(ScreenChannel(r, other.r), ScreenChannel(g, other.g), ScreenChannel(b, other.b));
}
