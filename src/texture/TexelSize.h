#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of a width x height buffer of four-byte texels. False when a size is not
// positive or the product would not fit a size_t.
inline bool ComputeTexelBytes(int width, int height, size_t& bytes)
{
    constexpr size_t kBytesPerTexel = 4;
    if (width <= 0 || height <= 0)
        return false;
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    if (w > SIZE_MAX / kBytesPerTexel / h)
        return false;
    bytes = w * h * kBytesPerTexel;
    return true;
}
