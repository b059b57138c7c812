/*
 * Feeds damaged and extreme bitmaps to the reader, both straight from memory and through a
 * texture's Load. The damaged ones are found by listing a fixture directory, and each becomes its
 * own parameterised test. The remaining tests cover a null buffer and a widest-possible image made
 * by patching a valid fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchFile.h"
#include "texture/BmpReader.h"
#include "texture/Texture.h"

namespace {

// A value no image size can have, so any write to the output sizes shows up.
constexpr int kUntouched = -7;

std::vector<std::string> HostileFixtures()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ORVANE_FIXTURES_DIR) + "/bmp")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("bad-", 0) == 0)
            names.push_back(name);
    }
    // Directory order is unspecified; sorting keeps the order of the tests the same everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

class HostileBmpTest : public ::testing::TestWithParam<std::string> {};

TEST_P(HostileBmpTest, ReaderRejectsAndLeavesTheSizes)
{
    const std::vector<uint8_t> bytes = CScratchFile::ReadFixture("bmp/" + GetParam());
    for (const bool alphaFromBlue : {false, true}) {
        int width = kUntouched;
        int height = kUntouched;
        EXPECT_EQ(CBmpReader(bytes.data(), bytes.size()).Decode(alphaFromBlue, width, height), nullptr);
        EXPECT_EQ(width, kUntouched);
        EXPECT_EQ(height, kUntouched);
    }
}

TEST_P(HostileBmpTest, LoadTreatsItLikeAnUnreadableFile)
{
    CScratchFile file("hostile.bmp", CScratchFile::ReadFixture("bmp/" + GetParam()));
    CTexture texture;
    texture.Define("hostile", file.Name(), 3, 0, 1);
    EXPECT_FALSE(texture.Load());
    EXPECT_EQ(texture.pixels, nullptr);
    EXPECT_EQ(texture.width, 0);
    EXPECT_EQ(texture.height, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HostileBmpTest, ::testing::ValuesIn(HostileFixtures()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // four characters of the extension go and dashes are replaced:
                             // bad-x.bmp becomes bad_x.
                             std::string name = info.param.substr(0, info.param.size() - 4);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Without this, a missing set of fixtures would leave few or no cases to run and go unnoticed.
TEST(BmpReaderTest, TheHostileCorpusIsThere) { EXPECT_GE(HostileFixtures().size(), 20u); }

TEST(BmpReaderTest, NullBufferIsRejected)
{
    int width = kUntouched;
    int height = kUntouched;
    EXPECT_EQ(CBmpReader(nullptr, 100).Decode(false, width, height), nullptr);
}

// The largest accepted edge in one direction, header and rows exactly filling the buffer.
TEST(BmpReaderTest, AcceptsTheMaximumWidth)
{
    std::vector<uint8_t> bytes = CScratchFile::ReadFixture("bmp/valid-4x2.bmp");
    ASSERT_EQ(bytes.size(), 78u);
    const uint32_t width = CBmpReader::kMaxDimension;
    // Writes the width at offset 18 and a height of 1 at offset 22, both as little-endian 32-bit
    // values.
    for (int i = 0; i < 4; ++i) {
        bytes[18 + i] = static_cast<uint8_t>(width >> (8 * i));
        bytes[22 + i] = static_cast<uint8_t>(i == 0 ? 1 : 0);
    }
    // A 54-byte header and three bytes per texel, as in the fixture: 54 + 2 rows of 12 = 78.
    bytes.resize(54 + width * 3, 7);
    int w = 0;
    int h = 0;
    const auto texels = CBmpReader(bytes.data(), bytes.size()).Decode(false, w, h);
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(w, CBmpReader::kMaxDimension);
    EXPECT_EQ(h, 1);
    // One byte short of the last row must be enough for a rejection.
    bytes.pop_back();
    EXPECT_EQ(CBmpReader(bytes.data(), bytes.size()).Decode(false, w, h), nullptr);
}

} // namespace
