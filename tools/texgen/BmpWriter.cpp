/*
 * Builds a complete BMP in memory, headers first and then padded pixel rows, and writes it to disk
 * in one call. The Put helpers only append to the buffer, so the order of the calls is the layout
 * of the file.
 */
#include "BmpWriter.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
// 2835 pixels per metre, about 72 dpi.
constexpr uint32_t kPixelsPerMetre = 2835;

// Low byte first, as BMP fields are little-endian; bits above the lower 16 are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

bool WriteBmp(const CImage& image, const std::string& path)
{
    const uint32_t width = static_cast<uint32_t>(image.Width());
    const uint32_t height = static_cast<uint32_t>(image.Height());
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const uint32_t stride = (width * 3 + 3) / 4 * 4;
    const uint32_t offset = kFileHeaderBytes + kInfoHeaderBytes;
    std::vector<uint8_t> out;
    out.reserve(offset + stride * height);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + stride * height);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, kInfoHeaderBytes);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, stride * height);
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    Put32(out, 0);
    Put32(out, 0);
    for (uint32_t row = 0; row < height; ++row) {
        const uint8_t* rgb = image.Row(static_cast<int>(height - 1 - row));
        for (uint32_t x = 0; x < width; ++x, rgb += 3) {
            // BMP stores blue, green, red, the reverse of the image's order.
            out.push_back(rgb[2]);
            out.push_back(rgb[1]);
            out.push_back(rgb[0]);
        }
        out.resize(out.size() + (stride - width * 3), 0);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose comes first so that the file is closed even after a short write; its own failure
    // counts too, since buffered data may reach the disk only then.
    return std::fclose(file) == 0 && written;
}
