#include "app/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kBitDepth = 8;
constexpr int kRgb = 3;
constexpr int kRgba = 4;

// Rows of RGB bytes, top row first, from bottom-up RGBA.
std::vector<uint8_t> TopDownRgb(int width, int height, const uint8_t* rgba)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * kRgb);
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = rgba + static_cast<size_t>(height - 1 - y) * width * kRgba;
        uint8_t* target = rgb.data() + static_cast<size_t>(y) * width * kRgb;
        for (int x = 0; x < width; ++x)
            std::memcpy(target + x * kRgb, source + x * kRgba, kRgb);
    }
    return rgb;
}

}  // namespace

bool CPngWriter::Write(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error)
{
    std::vector<uint8_t> rgb = TopDownRgb(width, height, rgba);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[y] = rgb.data() + static_cast<size_t>(y) * width * kRgb;

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool written = false;   // set only after the last libpng call that can jump back
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kBitDepth,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        written = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(file) != 0)
        written = false;
    if (!written) {
        std::remove(path.c_str());
        error = "cannot write " + path + " as PNG";
    }
    return written;
}
