/*
 * Turns text into pixel coordinates that pile up until cleared, then hands them to the renderer in
 * one call.
 */
#include "demo/OverlayText.h"

#include "render/Renderer.h"

void COverlayText::AddLine(const char* text, int left, int top)
{
    for (const char* c = text; *c != '\0'; ++c, left += COverlayFont::kAdvance) {
        const uint8_t* rows = COverlayFont::Glyph(*c);
        for (int y = 0; y < COverlayFont::kGlyphHeight; ++y)
            for (int x = 0; x < COverlayFont::kGlyphWidth; ++x) {
                // Column 0 tests bit 4 and column 4 tests bit 0; once the buffer is full, lit
                // pixels are skipped too.
                if (!(rows[y] & (0x10 >> x)) || m_count >= kMaxPixels)
                    continue;
                // Coordinates lie in x, y pairs: pixel 3 fills elements 6 and 7.
                m_pixels[2 * m_count] = static_cast<int16_t>(left + x);
                m_pixels[2 * m_count + 1] = static_cast<int16_t>(top + y);
                ++m_count;
            }
    }
}

void COverlayText::Draw(CRenderer& renderer, const CColor& colour, const CColor& shadow) const
{
    renderer.DrawOverlayPixels(m_pixels, m_count, colour, shadow);
}
