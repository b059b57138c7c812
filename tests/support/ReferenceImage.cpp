/*
 * Reads the colour buffer, stores it as an uncompressed 24-bit BMP and compares it with a stored
 * reference. MatchesReference drives the rest: it grabs the frame first, so the GL context must be
 * current and the drawing done, then either writes the reference or loads and compares it. Rows
 * run bottom to top both in memory and in the file, so Read and Write never flip them; they only
 * swap red and blue and handle the row padding.
 */
#include "ReferenceImage.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kHeaderSize = kFileHeaderSize + kInfoHeaderSize;
constexpr int kBitsPerPixel = 24;

// BMP rows are padded to a multiple of 4 bytes: width 3 needs 9 bytes and takes 12, width 4 takes
// exactly 12.
size_t RowStride(int width) { return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3); }

// Little-endian byte by byte, whatever the host's order or alignment. Bits above 16 are dropped,
// which Put32 relies on for its low half. The vector must already be large enough.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    Put16(out, at, value);
    Put16(out, at + 2, value >> 16);
}

// No bounds check here; Read makes sure the whole header is present before calling it.
uint32_t Get16(const std::vector<uint8_t>& in, size_t at) { return in[at] | (in[at + 1] << 8); }

uint32_t Get32(const std::vector<uint8_t>& in, size_t at) { return Get16(in, at) | (Get16(in, at + 2) << 16); }

bool UpdatingReferences()
{
    const char* value = std::getenv("ORVANE_UPDATE_REFERENCES");
    // Only the exact value "1" counts; "true" or "0" leaves the comparison on.
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace

CReferenceImage CReferenceImage::FromFramebuffer(int width, int height)
{
    CReferenceImage image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // With GL's default alignment of 4, rows of width 3 would be written 12 bytes apart and
    // overrun the tightly sized buffer. The setting stays at 1 afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
    return image;
}

bool CReferenceImage::Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Having 54 bytes covers every fixed header field read below, the last of which ends at byte
    // 33.
    if (data.size() < kHeaderSize || data[0] != 'B' || data[1] != 'M')
        return false;
    const uint32_t offset = Get32(data, 10);
    const int32_t fileWidth = static_cast<int32_t>(Get32(data, 18));
    const int32_t fileHeight = static_cast<int32_t>(Get32(data, 22));
    // Palettes, other depths and compressed data are refused, as the copy below assumes three
    // plain bytes a pixel.
    if (Get16(data, 28) != kBitsPerPixel || Get32(data, 30) != 0)
        return false;
    // A negative height marks a top-down BMP, which is refused too. The upper limit also keeps the
    // size products small.
    if (fileWidth <= 0 || fileHeight <= 0 || fileWidth > kMaxSize || fileHeight > kMaxSize)
        return false;
    const size_t stride = RowStride(fileWidth);
    // Testing offset > data.size() first keeps the unsigned subtraction from wrapping. An offset
    // beyond 54 is accepted, for files with extra data before the pixels.
    if (offset < kHeaderSize || offset > data.size() || data.size() - offset < stride * fileHeight)
        return false;
    // The members change only from here on, after the last check, so a failed read leaves the
    // image as it was.
    width = fileWidth;
    height = fileHeight;
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* bgr = &data[offset + y * stride + x * 3];
            uint8_t* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
        }
    return true;
}

bool CReferenceImage::Write(const std::string& path) const
{
    // The copy loop trusts width and height, so an rgb of another size would be read out of
    // bounds.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3)
        return false;
    const size_t stride = RowStride(width);
    // The zeros serve as row padding and as the header fields not set below, among them
    // compression, where 0 means none.
    std::vector<uint8_t> data(kHeaderSize + stride * height, 0);
    data[0] = 'B';
    data[1] = 'M';
    Put32(data, 2, static_cast<uint32_t>(data.size()));
    Put32(data, 10, kHeaderSize);
    Put32(data, 14, kInfoHeaderSize);
    Put32(data, 18, static_cast<uint32_t>(width));
    Put32(data, 22, static_cast<uint32_t>(height));
    Put16(data, 26, 1);
    Put16(data, 28, kBitsPerPixel);
    Put32(data, 34, static_cast<uint32_t>(stride * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* in = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            uint8_t* bgr = &data[kHeaderSize + y * stride + x * 3];
            bgr[0] = in[2];
            bgr[1] = in[1];
            bgr[2] = in[0];
        }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(file);
}

::testing::AssertionResult CReferenceImage::MatchesReference(const std::string& name, int width, int height)
{
    const CReferenceImage actual = FromFramebuffer(width, height);
    const std::string referencePath = std::string(ORVANE_FIXTURES_DIR) + "/reference/" + name + ".bmp";
    // In this mode nothing is compared; success means only that the file was written.
    if (UpdatingReferences()) {
        if (!actual.Write(referencePath))
            return ::testing::AssertionFailure() << "cannot write " << referencePath;
        return ::testing::AssertionSuccess();
    }
    const std::string actualPath = std::string(ORVANE_BIN_DIR) + "/" + name + ".actual.bmp";
    CReferenceImage reference;
    // A malformed reference ends up here as well as a missing one.
    if (!reference.Read(referencePath)) {
        actual.Write(actualPath);
        return ::testing::AssertionFailure() << "no reference " << referencePath << " (actual in " << actualPath
                                             << "; set ORVANE_UPDATE_REFERENCES=1 to create it)";
    }
    // The loop below uses one index for both images, so their sizes must be equal.
    if (reference.width != width || reference.height != height) {
        actual.Write(actualPath);
        return ::testing::AssertionFailure() << "reference is " << reference.width << "x" << reference.height
                                             << ", image " << width << "x" << height;
    }
    size_t different = 0;
    size_t touched = 0;
    int largest = 0;
    for (size_t i = 0; i < actual.rgb.size(); i += 3) {
        int pixelDifference = 0;
        // The bytes are promoted to int before subtracting, so 10 - 200 gives -190 and counts as
        // 190. A pixel is judged by its worst channel.
        for (size_t c = 0; c < 3; ++c)
            pixelDifference = std::max(pixelDifference, std::abs(actual.rgb[i + c] - reference.rgb[i + c]));
        largest = std::max(largest, pixelDifference);
        touched += pixelDifference > 0 ? 1 : 0;
        // A difference of 8 counts only as touched, 9 also as different.
        if (pixelDifference > kMaxChannelDifference)
            ++different;
    }
    const size_t pixelCount = actual.rgb.size() / 3;
    // The figures of every comparison, for the record of how close the renderers come.
    std::printf("[ reference ] %s: %zu of %zu pixels differ by more than %d, %zu at all, largest channel "
                "difference %d\n",
                name.c_str(), different, pixelCount, kMaxChannelDifference, touched, largest);
    // A 100 x 100 image may have 50 different pixels and fails at 51.
    if (different > kMaxDifferentFraction * pixelCount) {
        actual.Write(actualPath);
        return ::testing::AssertionFailure() << different << " of " << pixelCount << " pixels differ from " << name
                                             << " (largest channel difference " << largest << "); actual in "
                                             << actualPath;
    }
    return ::testing::AssertionSuccess();
}
