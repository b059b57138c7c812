/*
 * Reads overlay text back from a picture by collecting the pixels of exactly the ink colour into
 * glyph rows for the font to recognise.
 */
#include "OverlayTextReader.h"

#include "demo/OverlayFont.h"
#include "demo/TechniqueOverlay.h"

std::string COverlayTextReader::Read(const std::vector<uint8_t>& rgba, int width, int height, int left, int top,
                                     int characters)
{
    std::string text;
    const CColor& ink = CTechniqueOverlay::kTextColour;
    for (int i = 0; i < characters; ++i) {
        const int glyphLeft = left + i * COverlayFont::kAdvance;
        // A glyph that would cross the right edge ends the text early.
        if (glyphLeft + COverlayFont::kGlyphWidth > width)
            break;
        uint8_t rows[COverlayFont::kGlyphHeight] = {};
        for (int y = 0; y < COverlayFont::kGlyphHeight; ++y)
            for (int x = 0; x < COverlayFont::kGlyphWidth; ++x) {
                // The picture's bottom row comes first, while top counts downwards.
                const uint8_t* p = &rgba[4 * (static_cast<size_t>(height - 1 - (top + y)) * width + glyphLeft + x)];
                if (p[0] == ink.r && p[1] == ink.g && p[2] == ink.b)
                    rows[y] |= static_cast<uint8_t>(0x10 >> x);
            }
        const char c = COverlayFont::Recognize(rows);
        text += c != 0 ? c : '~';
    }
    return text;
}
