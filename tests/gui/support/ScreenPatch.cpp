/*
 * Keeps a copy of a screen rectangle and counts its pixels by difference or predicate.
 */
#include "ScreenPatch.h"

#include <cstdlib>

namespace {

int ChannelDistance(uint32_t a, uint32_t b)
{
    int largest = 0;
    // Takes blue, green and red in turn: 0x102030 against 0x10253A differs by 10, 5 and 0, so the
    // distance is 10.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int distance = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        if (distance > largest)
            largest = distance;
    }
    return largest;
}

}  // namespace

bool CScreenPatch::Capture(CXServer& server, int x, int y, int width, int height)
{
    if (!server.GetPixels(x, y, width, height, m_pixels)) {
        // A failed read leaves an empty patch rather than the earlier pixels.
        m_width = m_height = 0;
        m_pixels.clear();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

int CScreenPatch::CountDifferent(const CScreenPatch& other, int tolerance) const
{
    // The larger size is returned, so an empty patch against one of 100 pixels gives 100.
    if (other.m_width != m_width || other.m_height != m_height)
        return Size() > other.Size() ? Size() : other.Size();
    int count = 0;
    for (size_t i = 0; i < m_pixels.size(); ++i)
        if (ChannelDistance(m_pixels[i], other.m_pixels[i]) > tolerance)
            ++count;
    return count;
}

int CScreenPatch::CountIf(const std::function<bool(uint32_t)>& predicate) const
{
    int count = 0;
    for (uint32_t pixel : m_pixels)
        if (predicate(pixel))
            ++count;
    return count;
}
