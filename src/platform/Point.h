#pragma once

// A position or offset in pixels.
struct CPoint {
    int x = 0;
    int y = 0;
};
