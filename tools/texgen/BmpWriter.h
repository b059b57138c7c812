#pragma once

#include <string>

#include "Image.h"

// Writes the image as an uncompressed 24-bit bottom-up BMP (the image's top row is
// stored last, so viewers show it upright). False when the file cannot be written.
bool WriteBmp(const CImage& image, const std::string& path);
