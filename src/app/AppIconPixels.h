#pragma once

#include <cstdint>

// The program's icon drawn per pixel at any size: a yellow-edged blue cube seen corner-on
// over a dark disc. The shapes are laid out on a 32-pixel grid and scaled to size.
// Writes size * size RGBA pixels, top row first; outside the disc alpha is 0.
void DrawAppIcon(uint8_t* rgba, int size);
