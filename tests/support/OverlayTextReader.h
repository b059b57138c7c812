#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Text in the overlay's font read back from a frame: a glyph pixel is one in the
// technique overlay's text colour.
struct COverlayTextReader {
    // The characters of the line whose first glyph's top-left corner is (left, top) in
    // view pixels from the top-left corner; rgba is a width x height frame as GL reads it
    // (bottom row first). A glyph no character has reads as '~'; reading stops at the
    // right edge.
    static std::string Read(const std::vector<uint8_t>& rgba, int width, int height, int left, int top,
                            int characters);
};
