#pragma once

// An inclusive rectangle of texels, columns x0..x1 and rows y0..y1; empty when
// x1 < x0 or y1 < y0.
struct CTexelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = -1;
    int y1 = -1;

    bool IsEmpty() const { return x1 < x0 || y1 < y0; }
};
