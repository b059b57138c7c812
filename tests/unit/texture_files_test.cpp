/*
 * Checks the texture bitmaps on disk against a hand-written list of names, sizes and kinds. Cases
 * supplies the list both to the per-file test and to the test that compares it with the texture
 * table, so a texture added to one must be added to the other. Files are opened by bare name, so
 * the tests have to run in the directory that holds them. A file is first checked as raw bytes and
 * then decoded with CBmpReader to examine its texels.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "texture/BmpReader.h"
#include "texture/TextureTable.h"

namespace {

struct TextureFileCase {
    const char* name;
    // Width and height in pixels; the textures are square.
    int size;
    bool alpha;  // the shape is carried in blue, and red and green match it
};

std::vector<TextureFileCase> Cases()
{
    std::vector<TextureFileCase> cases = {{"vurel1", 256, false},     {"wall1", 256, false},
                                          {"blood1", 128, true},      {"alienblood1", 128, true},
                                          {"explmark1", 128, true},   {"bullethole1", 128, true},
                                          {"crack1", 128, true},      {"ground1", 256, false},
                                          {"dirt1", 256, false},      {"grass1", 256, false},
                                          {"stone", 256, false},      {"trface1", 256, false}};
    static const char* const kLevels[] = {"lightmap0", "lightmap1", "lightmap2", "lightmap3", "lightmap4",
                                          "lightmap5", "lightmap6", "lightmap7", "lightmap8", "lightmap9"};
    static const char* const kGlyphs[] = {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"};
    for (const char* level : kLevels)
        cases.push_back({level, 64, true});
    for (const char* glyph : kGlyphs)
        cases.push_back({glyph, 128, true});
    return cases;
}

// A file that cannot be opened gives an empty vector, which callers notice through their size or
// decode checks.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Reads a little-endian value without a bounds check, so at + 3 must lie inside b. The top byte is
// widened to unsigned first, because shifting a promoted int by 24 could reach the sign bit.
uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Sum of the blue bytes (the alpha of an alpha texture).
uint64_t BlueSum(const std::vector<uint8_t>& rgba)
{
    uint64_t sum = 0;
    for (size_t i = 2; i < rgba.size(); i += 4)
        sum += rgba[i];
    return sum;
}

class TextureFileTest : public ::testing::TestWithParam<TextureFileCase> {};

TEST_P(TextureFileTest, IsAnUncompressed24BitBmpOfItsSize)
{
    const TextureFileCase& c = GetParam();
    const std::vector<uint8_t> bytes = ReadFile(std::string(c.name) + ".bmp");
    // BMP rows are padded to a multiple of four bytes. For size 256 the row is 768 bytes, and the
    // file 54 + 768 * 256 = 196662.
    const size_t stride = (static_cast<size_t>(c.size) * 3 + 3) / 4 * 4;
    // This has to stop the test on failure: the header reads below index the bytes directly.
    ASSERT_EQ(bytes.size(), 54 + stride * c.size) << c.name;
    EXPECT_EQ(U32(bytes, 10), 54u);
    EXPECT_EQ(bytes[28], 24);
    EXPECT_EQ(U32(bytes, 30), 0u);
    int width = 0;
    int height = 0;
    const auto texels = CBmpReader(bytes.data(), bytes.size()).Decode(true, width, height);
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(width, c.size);
    EXPECT_EQ(height, c.size);
    if (!c.alpha)
        return;
    const uint8_t* t = texels.get();
    // Mismatches are counted and reported once, rather than with a failure for each texel.
    int mismatched = 0;
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i, t += 4)
        mismatched += t[0] != t[2] || t[1] != t[2];
    EXPECT_EQ(mismatched, 0) << "grey levels expected in " << c.name;
    // Alpha shapes fade out before the border, so clamped or tiled they leave no seams.
    EXPECT_EQ(texels[3], 0);
    // The alpha byte of the last texel, in the corner opposite the first: for size 64 this is
    // index 4095 * 4 + 3 = 16383.
    EXPECT_EQ(texels[(static_cast<size_t>(width) * height - 1) * 4 + 3], 0);
}

INSTANTIATE_TEST_SUITE_P(BuildOutput, TextureFileTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TextureFileCase>& info) { return std::string(info.param.name); });

TEST(TextureFilesTest, EveryTableEntryHasACase)
{
    CTextureTable table;
    table.DefineStandardTextures();
    const std::vector<TextureFileCase> cases = Cases();
    // Equal counts make the one-way search below sufficient: the case names are distinct, so if
    // all of them are found, no table entry is left without a case.
    ASSERT_EQ(static_cast<int>(cases.size()), table.entryCount);
    for (const TextureFileCase& c : cases)
        EXPECT_NE(table.Find(c.name), nullptr) << c.name;
}

TEST(TextureFilesTest, LightFalloffLevelsAreFullInTheCentreAndGetDimmer)
{
    // The largest value lets level 0 pass the strict comparison, which has no earlier level to
    // compare with.
    uint64_t previous = UINT64_MAX;
    for (int level = 0; level < 10; ++level) {
        const std::vector<uint8_t> bytes = ReadFile("lightmap" + std::to_string(level) + ".bmp");
        int width = 0;
        int height = 0;
        const auto texels = CBmpReader(bytes.data(), bytes.size()).Decode(true, width, height);
        ASSERT_NE(texels, nullptr) << level;
        const std::vector<uint8_t> rgba(texels.get(), texels.get() + static_cast<size_t>(width) * height * 4);
        // Byte offset of the centre texel; at 64 by 64 it is (32 * 64 + 32) * 4 = 8320, and the
        // blue byte lies two further on.
        const size_t centre = (static_cast<size_t>(height / 2) * width + width / 2) * 4;
        EXPECT_EQ(rgba[centre + 2], 255) << level;
        const uint64_t sum = BlueSum(rgba);
        // With the centre fixed at 255, a strictly smaller sum means that the light around it
        // falls off more from level to level.
        EXPECT_LT(sum, previous) << level;
        previous = sum;
    }
}

} // namespace
