#pragma once

#include "Image.h"

// A colourful framed landscape (the picture decal).
void DrawPicture(CImage& image);
// A cartoon face.
void DrawFace(CImage& image);
