/*
 * Both public calls run the same header parse, which fills a Layout only from fields read through
 * bounds-checked little-endian helpers. Decode then walks the rows without further checks, relying
 * on the parse having proved that the pixel bytes lie inside the buffer. Results are written to
 * the caller's sizes only after everything has succeeded.
 */
#include "texture/BmpReader.h"

#include <new>

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kMinInfoHeaderBytes = 40;
constexpr size_t kSourceBytesPerTexel = 3;
constexpr size_t kRowAlignment = 4;

// Byte offsets of the fields read from the file and info headers.
constexpr size_t kPixelOffsetField = 10;
// Offsets count from the start of the file, so the info header's first field is at 14.
constexpr size_t kInfoSizeField = 14;
constexpr size_t kWidthField = 18;
constexpr size_t kHeightField = 22;
constexpr size_t kPlanesField = 26;
constexpr size_t kBitsField = 28;
constexpr size_t kCompressionField = 30;

// Two's-complement reinterpretation of a stored 32-bit field.
int32_t ToSigned(uint32_t value) { return static_cast<int32_t>(value); }

} // namespace

// A validated header of an uncompressed 24-bit bottom-up file.
struct CBmpReader::Layout {
    int width = 0;
    int height = 0;
    size_t pixelOffset = 0;
    // Bytes from one stored row to the next, padding included.
    size_t rowStride = 0;
    // Size of the decoded four-byte texels, not of the stored rows.
    size_t texelBytes = 0;
};

// A null pointer gets a count of 0, so every read fails before touching it.
CBmpReader::CBmpReader(const uint8_t* bytes_, size_t byteCount_) : bytes(bytes_), byteCount(bytes_ ? byteCount_ : 0) {}

bool CBmpReader::ReadU16(size_t offset, uint32_t& value) const
{
    // Subtracting after the first test avoids the wrap that offset + 2 could have near the top of
    // size_t.
    if (offset > byteCount || byteCount - offset < 2)
        return false;
    value = static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8;
    return true;
}

bool CBmpReader::ReadU32(size_t offset, uint32_t& value) const
{
    uint32_t low = 0;
    uint32_t high = 0;
    if (!ReadU16(offset, low) || !ReadU16(offset + 2, high))
        return false;
    // Least significant half first: bytes 36 00 00 00 (hex) give 54.
    value = low | high << 16;
    return true;
}

bool CBmpReader::ParseHeader(Layout& layout) const
{
    uint32_t pixelOffset = 0, infoSize = 0, rawWidth = 0, rawHeight = 0;
    uint32_t planes = 0, bits = 0, compression = 0;
    // The length test must come first: it covers bytes[0] and bytes[1], and keeps byteCount -
    // kFileHeaderBytes below from wrapping.
    if (byteCount < kFileHeaderBytes + kMinInfoHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M' ||
        !ReadU32(kPixelOffsetField, pixelOffset) || !ReadU32(kInfoSizeField, infoSize) ||
        !ReadU32(kWidthField, rawWidth) || !ReadU32(kHeightField, rawHeight) || !ReadU16(kPlanesField, planes) ||
        !ReadU16(kBitsField, bits) || !ReadU32(kCompressionField, compression))
        return false;
    layout.width = ToSigned(rawWidth);
    layout.height = ToSigned(rawHeight);
    // Negative heights (top-down files) and sizes beyond the cap fail here.
    if (infoSize < kMinInfoHeaderBytes || infoSize > byteCount - kFileHeaderBytes || planes != 1 || bits != 24 ||
        compression != 0 || !ComputeTexelBytes(layout.width, layout.height, layout.texelBytes))
        return false;

    layout.pixelOffset = pixelOffset;
    // The dimension cap keeps these products far below any overflow.
    const size_t rowBytes = static_cast<size_t>(layout.width) * kSourceBytesPerTexel;
    // Rounds up to a multiple of 4: a width of 5 has 15 pixel bytes and a stride of 16, so 3 rows
    // need 16 * 2 + 15 = 47 bytes.
    layout.rowStride = (rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    // Every row's pixels must be in the buffer; the last row's padding may be missing.
    const size_t pixelBytes = layout.rowStride * static_cast<size_t>(layout.height - 1) + rowBytes;
    // Pixels may not overlap the headers: with a 40-byte info header the offset is at least 54.
    // The offset is compared with byteCount before the subtraction so that it can't wrap.
    return layout.pixelOffset >= kFileHeaderBytes + infoSize && layout.pixelOffset <= byteCount &&
           byteCount - layout.pixelOffset >= pixelBytes;
}

bool CBmpReader::ReadSize(int& width, int& height) const
{
    Layout layout;
    if (!ParseHeader(layout))
        return false;
    width = layout.width;
    height = layout.height;
    return true;
}

std::unique_ptr<uint8_t[]> CBmpReader::Decode(bool alphaFromBlue, int& width, int& height) const
{
    Layout layout;
    if (!ParseHeader(layout))
        return nullptr;

    // The non-throwing form turns a failed allocation into a null result.
    std::unique_ptr<uint8_t[]> texels(new (std::nothrow) uint8_t[layout.texelBytes]);
    if (!texels)
        return nullptr;
    uint8_t* out = texels.get();
    for (int row = 0; row < layout.height; ++row) {
        // Each row starts afresh from the stride, which skips the padding, while out runs on
        // without gaps.
        const uint8_t* in = bytes + layout.pixelOffset + static_cast<size_t>(row) * layout.rowStride;
        for (int column = 0; column < layout.width; ++column, in += kSourceBytesPerTexel, out += 4) {
            // Stored texels are blue, green, red, so the first and third bytes change places.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = alphaFromBlue ? in[0] : 255;
        }
    }
    width = layout.width;
    height = layout.height;
    return texels;
}
