#pragma once

#include "geometry/Polygon.h"
#include "math/Color.h"

// How both renderers colour a polygon's corners.
namespace PolygonColours {

constexpr int kOpaque = 255;

// The polygon's alpha scaled by the low byte of a draw call's alpha argument.
inline int FinalAlpha(const CPolygon& polygon, int alpha)
{
    const int alphaByte = alpha & 0xFF;
    return alphaByte == kOpaque ? polygon.alpha : polygon.alpha * alphaByte / 255;
}

// A tint of white changes nothing.
inline bool IsWhite(const CColor& colour) { return colour.r == 255 && colour.g == 255 && colour.b == 255; }

}  // namespace PolygonColours
