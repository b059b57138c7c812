/*
 * Colour arithmetic per channel, with no clamping of t, k or results.
 */
#include "Rgb.h"

Rgb Mix(const Rgb& a, const Rgb& b, float t)
{
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Shade(const Rgb& colour, float k) { return Rgb{colour.r * k, colour.g * k, colour.b * k}; }
