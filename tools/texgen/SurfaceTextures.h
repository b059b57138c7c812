#pragma once

#include "Image.h"

// Tileable colour textures for walls and floors; each fills the whole image.
void DrawBrickWall(CImage& image);
void DrawGround(CImage& image);
void DrawDirt(CImage& image);
void DrawGrass(CImage& image);
void DrawStone(CImage& image);
