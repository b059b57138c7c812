#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Rgb.h"

// A width x height RGB picture, row 0 at the top, channels stored as bytes.
class CImage {
public:
    CImage(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    // Writes a texel; channels are rounded and clamped to 0..255. Coordinates wrap.
    void Set(int x, int y, const Rgb& colour);
    // Writes the same value into all three channels (alpha images carry alpha in blue).
    void SetGray(int x, int y, float value);
    Rgb Get(int x, int y) const;
    // Bytes of row y (top row 0): red, green, blue per texel.
    const uint8_t* Row(int y) const { return &texels[static_cast<size_t>(y) * width * 3]; }

private:
    size_t Index(int x, int y) const;

    int width;
    int height;
    std::vector<uint8_t> texels;
};
