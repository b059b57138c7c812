#pragma once

#include <cstdint>

// RGB bytes, white by default. The combining operations return new colours.
class CColor {
public:
    uint8_t r;
    uint8_t g;
    uint8_t b;

    CColor() : r(255), g(255), b(255) {}
    CColor(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    CColor(const CColor& other) : r(other.r), g(other.g), b(other.b) {}
    CColor& operator=(const CColor& other)
    {
        r = other.r;
        g = other.g;
        b = other.b;
        return *this;
    }
    virtual ~CColor() {}

    void Set(uint8_t r_, uint8_t g_, uint8_t b_);
    // Channel product / 255, truncated; a white operand returns this colour.
    CColor Modulate(CColor other) const;
    // Channel times factor, truncated toward zero, clamped to 0..255.
    CColor Scaled(float factor) const;
    // (255 - a) * o * (1/255 as float) + a, truncated.
    CColor Screen(CColor other) const;
};
