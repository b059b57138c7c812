#pragma once

#include "Image.h"

// Light falloff disc: 255 in the centre falling smoothly to 0 at the rim; each level is
// dimmer and softer than the one before.
void DrawFalloff(CImage& image, int level);
// The digit 0..9 as a soft seven-segment glyph.
void DrawDigit(CImage& image, int digit);
