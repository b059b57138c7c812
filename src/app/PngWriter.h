#pragma once

#include <cstdint>
#include <string>

// Writes images as 8-bit RGB PNG files (libpng).
class CPngWriter {
public:
    // rgba holds width * height pixels of four bytes, bottom row first (as GL reads
    // them); the file gets the top row first and no alpha. False with a reason when
    // the file cannot be written; a partly written file is removed.
    static bool Write(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error);
};
