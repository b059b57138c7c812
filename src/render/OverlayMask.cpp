/*
 * Turns a list of pixel positions into a byte mask in two passes: the first finds the bounding box
 * of the kept pixels, the second marks them in a zeroed buffer of that size. Both passes use the
 * same test, so no index of the second falls before the buffer's start.
 */
#include "render/OverlayMask.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr uint8_t kSet = 255;
// The first column and row kept: a shadow lands one pixel to the lower right.
constexpr int kFirstKept = -1;

}  // namespace

bool COverlayMask::Build(const int16_t* xy, int count, int viewWidth, int viewHeight, int maxWidth, int maxHeight)
{
    m_width = m_height = 0;
    if (xy == nullptr || count <= 0 || viewWidth <= 0 || viewHeight <= 0 || maxWidth <= 0 || maxHeight <= 0)
        return false;
    const auto kept = [&](int x, int y) { return x >= kFirstKept && x < viewWidth && y >= kFirstKept && y < viewHeight; };
    int left = viewWidth;
    int top = viewHeight;
    // One below the smallest kept coordinate, so that right < left still holds after the scan when
    // no pixel was kept.
    int right = kFirstKept - 1;
    int bottom = kFirstKept - 1;
    for (int i = 0; i < count; ++i) {
        const int x = xy[2 * i];
        const int y = xy[2 * i + 1];
        if (!kept(x, y))
            continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    if (right < left)
        return false;
    // The box is cut from its far sides only: left 10 with maxWidth 4 keeps columns 10 to 13.
    right = std::min(right, left + maxWidth - 1);
    bottom = std::min(bottom, top + maxHeight - 1);
    m_left = left;
    m_top = top;
    m_width = right - left + 1;
    m_height = bottom - top + 1;
    const size_t size = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    // The vector may be longer than this mask after a larger one; only its first size bytes are
    // cleared and used.
    if (m_bytes.size() < size)
        m_bytes.resize(size);
    std::memset(m_bytes.data(), 0, size);
    for (int i = 0; i < count; ++i) {
        const int x = xy[2 * i];
        const int y = xy[2 * i + 1];
        if (kept(x, y) && x <= right && y <= bottom)
            m_bytes[static_cast<size_t>(y - top) * static_cast<size_t>(m_width) + static_cast<size_t>(x - left)] = kSet;
    }
    return true;
}

void COverlayMask::TextureSize(int viewWidth, int viewHeight, int maxSize, int& width, int& height)
{
    auto powerOfTwoAtLeast = [maxSize](int n) {
        int power = 1;
        while (power < n && power < maxSize)
            power <<= 1;
        return std::min(power, maxSize);
    };
    // The extra one makes room for column -1: a view 1023 wide gets 1024, one of 1024 gets 2048 if
    // maxSize allows.
    width = powerOfTwoAtLeast(viewWidth + 1);
    height = powerOfTwoAtLeast(viewHeight + 1);
}
