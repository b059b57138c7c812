#pragma once

#include <cstdint>

#include "math/Color.h"

class CTexture;

// Makes texture a small file-less texture of one colour and alpha with its pixels in
// memory, uploaded on first use; format 3 keeps only the alpha.
void MakeSolidTexture(CTexture& texture, int format, CColor colour, uint8_t alpha);
