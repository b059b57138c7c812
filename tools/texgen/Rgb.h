#pragma once

// An RGB colour with float channels in 0..255, for drawing.
struct Rgb {
    float r;
    float g;
    float b;
};

// a + (b - a) * t per channel.
Rgb Mix(const Rgb& a, const Rgb& b, float t);
// The colour scaled by k per channel.
Rgb Shade(const Rgb& colour, float k);
