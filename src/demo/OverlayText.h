#pragma once

#include <cstdint>

#include "demo/OverlayFont.h"
#include "demo/OverlayRecord.h"

class CColor;
class CRenderer;

// Lines of text in the overlay's font, laid out as glyph pixels for the renderer's
// DrawOverlayPixels. Fixed capacity: pixels past kMaxPixels are dropped.
class COverlayText {
public:
    // Every pixel of kMaxTextLines full lines of the technique overlay.
    static constexpr int kMaxPixels = COverlayRecord::kMaxTextLines * (COverlayRecord::kMaxTextLength - 1) *
                                      COverlayFont::kGlyphWidth * COverlayFont::kGlyphHeight;

    void Clear() { m_count = 0; }
    // The glyph pixels of text, its first glyph's top-left corner at (left, top) in view
    // pixels from the view's top-left corner.
    void AddLine(const char* text, int left, int top);
    // All lines in colour, each pixel over a shadow pixel to its lower right.
    void Draw(CRenderer& renderer, const CColor& colour, const CColor& shadow) const;
    int GetPixelCount() const { return m_count; }

private:
    int16_t m_pixels[2 * kMaxPixels];
    int m_count = 0;
};
