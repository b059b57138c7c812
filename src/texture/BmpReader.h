#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "texture/TexelSize.h"

// Decodes an uncompressed 24-bit bottom-up BMP held in memory into four-byte texels:
// red, green, blue, alpha. Rows keep the file's order (the first stored row, the bottom
// of the image, becomes texel row 0). Every header field and every row is checked
// against the buffer before anything is allocated; any other kind of file is rejected.
// The reader only borrows the bytes.
class CBmpReader {
public:
    // Largest width and height accepted.
    static constexpr int kMaxDimension = kMaxTexelDimension;

    CBmpReader(const uint8_t* bytes, size_t byteCount);

    // The sizes of a file Decode accepts, found with every check Decode makes before it
    // allocates; false and the sizes untouched on any fault.
    bool ReadSize(int& width, int& height) const;
    // The texels (width * height * 4 bytes; alpha = blue when alphaFromBlue, else 255)
    // with width and height written; null and the sizes untouched on any fault.
    std::unique_ptr<uint8_t[]> Decode(bool alphaFromBlue, int& width, int& height) const;

private:
    struct Layout;

    // Checks every header field and that all rows lie inside the buffer.
    bool ParseHeader(Layout& layout) const;
    bool ReadU16(size_t offset, uint32_t& value) const;
    bool ReadU32(size_t offset, uint32_t& value) const;

    const uint8_t* bytes;
    size_t byteCount;
};
