#pragma once

#include "Image.h"

// Alpha shapes for decals: the shape's opacity in every channel (the blue channel is the
// texture's alpha), transparent at the border.
void DrawBlood(CImage& image);
void DrawAlienBlood(CImage& image);
void DrawExplosionMark(CImage& image);
void DrawBulletHole(CImage& image);
void DrawCrack(CImage& image);
