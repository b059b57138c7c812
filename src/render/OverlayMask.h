#pragma once

#include <cstdint>
#include <vector>

// Overlay pixels as a byte mask over their bounding box: 255 where a pixel is drawn, 0
// elsewhere, rows from the top. Pixels are kept from one left of and one above the view
// (their shadows, a pixel to the lower right, can reach it) to its last column and row;
// the rest are left out. The storage grows to the largest box built and is kept, so that
// building the same overlay every frame allocates nothing.
class COverlayMask {
public:
    // The texture a mask of a viewWidth x viewHeight view is drawn from: powers of two
    // holding the view and the shadow column and row beyond its left and top edges, at most
    // maxSize a side.
    static void TextureSize(int viewWidth, int viewHeight, int maxSize, int& width, int& height);

    // Rebuilds the mask from count (x, y) pairs, x from the left and y from the top of a
    // viewWidth x viewHeight view, with the box at most maxWidth x maxHeight from its
    // top-left pixel (pixels beyond are left out). False when no pixel is kept.
    bool Build(const int16_t* xy, int count, int viewWidth, int viewHeight, int maxWidth, int maxHeight);

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Width() x Height() bytes, row by row from the top.
    const uint8_t* Bytes() const { return m_bytes.data(); }

private:
    std::vector<uint8_t> m_bytes;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
};
