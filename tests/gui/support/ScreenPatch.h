#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "XServer.h"

// A rectangle of screen pixels read at one moment, for comparing what the program
// showed at two moments or asking what colours a part of the view holds.
class CScreenPatch {
public:
    // Reads the rectangle (screen pixels); false when the server gives no image.
    bool Capture(CXServer& server, int x, int y, int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Size() const { return m_width * m_height; }
    // 0xRRGGBB at column x, row y of the patch.
    uint32_t At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

    // Pixels whose colour differs from other's at the same place by more than tolerance
    // in some channel; every pixel counts as different when the sizes differ.
    int CountDifferent(const CScreenPatch& other, int tolerance) const;
    // Pixels whose colour satisfies the predicate.
    int CountIf(const std::function<bool(uint32_t)>& predicate) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};
