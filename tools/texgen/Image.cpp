/*
 * Converts float channels to bytes on writing and back on reading. Set and Get share Index, which
 * wraps coordinates, so drawing past one edge continues at the opposite one.
 */
#include "Image.h"

#include <cmath>

namespace {

uint8_t ToByte(float v)
{
    // Written as a negated test so that NaN also becomes 0.
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return static_cast<uint8_t>(std::lround(v));
}

// The remainder of a negative v is negative, hence the added n: -1 with n = 64 gives 63.
int Wrap(int v, int n) { return ((v % n) + n) % n; }

} // namespace

CImage::CImage(int width_, int height_)
    : width(width_), height(height_), texels(static_cast<size_t>(width_) * height_ * 3, 0)
{
}

size_t CImage::Index(int x, int y) const
{
    return (static_cast<size_t>(Wrap(y, height)) * width + Wrap(x, width)) * 3;
}

void CImage::Set(int x, int y, const Rgb& colour)
{
    uint8_t* texel = &texels[Index(x, y)];
    texel[0] = ToByte(colour.r);
    texel[1] = ToByte(colour.g);
    texel[2] = ToByte(colour.b);
}

void CImage::SetGray(int x, int y, float value) { Set(x, y, Rgb{value, value, value}); }

Rgb CImage::Get(int x, int y) const
{
    const uint8_t* texel = &texels[Index(x, y)];
    return Rgb{static_cast<float>(texel[0]), static_cast<float>(texel[1]), static_cast<float>(texel[2])};
}
