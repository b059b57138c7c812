#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A PNG file read back as 8-bit RGB (libpng), top row first.
struct CPngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // False when the file is missing or no PNG.
    bool Read(const std::string& path);
    // Number of different colours among the pixels.
    size_t CountColors() const;
};
