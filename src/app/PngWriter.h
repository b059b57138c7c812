#pragma once

#include <cstdint>
#include <string>

// Writes 8-bit PNG files (libpng), or standard output for the path "-". False with a
// reason when the file cannot be written; a file at the path is then as it was
// (CReplacedFile).
class CPngWriter {
public:
    static constexpr const char* kStandardOutput = "-";

    // A frame as GL reads it: width * height RGBA pixels, bottom row first. The file
    // gets the top row first and no alpha.
    static bool WriteFrame(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error);
    // An image of width * height RGBA pixels, top row first, kept with its alpha.
    static bool WriteImage(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error);

private:
    static bool WriteRows(const std::string& path, int width, int height, bool alpha, uint8_t* const* rows,
                          std::string& error);
};
