#pragma once

#include <cstdint>

// The overlay's bitmap font: 5 x 7 pixel glyphs of the capital letters, the digits and
// the punctuation its texts use. Lower-case letters are drawn as capitals; characters
// without a glyph are drawn as '?'.
class COverlayFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;
    // Pixels from one character's left edge to the next, and from one line's top to the next.
    static constexpr int kAdvance = 6;
    static constexpr int kLineHeight = 9;

    // Rows top to bottom; bit 4 of a row is its leftmost pixel.
    static const uint8_t* Glyph(char c);
    // The character whose glyph has exactly these rows, or 0 when none has.
    static char Recognize(const uint8_t rows[kGlyphHeight]);
};
