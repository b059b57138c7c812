#pragma once

#include <cstddef>

// Largest width and height of any texel buffer (files and dynamic buffers alike).
constexpr int kMaxTexelDimension = 16384;

// Bytes of a width x height buffer of four-byte texels. False when a size is not in
// 1..kMaxTexelDimension, so the product (at most 1 GiB) always fits.
inline bool ComputeTexelBytes(int width, int height, size_t& bytes)
{
    constexpr size_t kBytesPerTexel = 4;
    if (width <= 0 || height <= 0 || width > kMaxTexelDimension || height > kMaxTexelDimension)
        return false;
    bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * kBytesPerTexel;
    return true;
}
