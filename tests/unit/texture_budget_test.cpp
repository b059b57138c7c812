#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScratchFile.h"
#include "render/RendererCodes.h"
#include "texture/TextureTable.h"

namespace {

// An uncompressed 24-bit bottom-up BMP of size x size grey texels.
std::vector<uint8_t> GreyBmp(int size)
{
    const size_t stride = (static_cast<size_t>(size) * 3 + 3) / 4 * 4;
    const size_t pixelBytes = stride * size;
    std::vector<uint8_t> b(54 + pixelBytes, 0x80);
    auto put32 = [&b](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(6, 0);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(size));
    put32(22, static_cast<uint32_t>(size));
    b[26] = 1;
    b[27] = 0;
    b[28] = 24;
    b[29] = 0;
    for (size_t at = 30; at < 54; at += 4)
        put32(at, 0);
    return b;
}

struct BudgetFile {
    int size;
    uint8_t mipmaps;
    bool loads;
};

// Under a budget of 41000 bytes (four bytes a texel, a third more with mipmaps): two
// 64 x 64 files take 32768, a third does not fit, a 32 x 32 file (4096) still does, and a
// mipmapped 32 x 32 file (5461, where 4096 would fit) no longer does.
const BudgetFile kFiles[] = {
    {64, 0, true}, {64, 0, true}, {64, 0, false}, {32, 0, true}, {32, 1, false},
};
constexpr int kFileCount = sizeof kFiles / sizeof kFiles[0];

TEST(TextureBudgetTest, AFileBeyondWhatIsLeftIsLeftOutAndSmallerOnesStillLoad)
{
    CTextureTable table(41000);
    table.Allocate(kFileCount);
    std::vector<std::unique_ptr<CScratchFile>> files;
    for (int i = 0; i < kFileCount; ++i) {
        files.push_back(std::make_unique<CScratchFile>("budget" + std::to_string(i) + ".bmp", GreyBmp(kFiles[i].size)));
        table.Get(i)->Define(("t" + std::to_string(i)).c_str(), files.back()->Name(), kFormatColour, kFiles[i].mipmaps,
                             kSourceBmp);
    }
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < kFileCount; ++i) {
        CTexture& t = *table.Get(i);
        EXPECT_EQ(t.Load(), kFiles[i].loads) << i;
        EXPECT_EQ(t.pixels != nullptr, kFiles[i].loads) << i;
        EXPECT_EQ(t.usable != 0, kFiles[i].loads) << i;
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::string expected;
    for (int i = 0; i < kFileCount; ++i) {
        if (!kFiles[i].loads)
            expected += std::string("orvane: ") + files[i]->Name() +
                        " left out: the textures' memory budget of 0 MiB is spent\n";
    }
    EXPECT_EQ(err, expected);
    EXPECT_EQ(table.budget.Spent(), 2u * 16384u + 4096u);

    // Freed texels give their bytes back: the file left out for want of room now fits.
    table.Get(0)->FreePixels();
    EXPECT_EQ(table.budget.Spent(), 16384u + 4096u);
    EXPECT_TRUE(table.Get(2)->Load());
    EXPECT_EQ(table.budget.Spent(), 2u * 16384u + 4096u);
    table.Clear();
    EXPECT_EQ(table.budget.Spent(), 0u);
}

TEST(TextureBudgetTest, TheProgramsTexturesLoadWholeWithAWideMargin)
{
    CTextureTable table;
    ASSERT_EQ(table.budget.Limit(), kTextureBudgetBytes);
    table.DefineStandardTextures();
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < table.entryCount; ++i)
        EXPECT_TRUE(table.Get(i)->Load()) << table.Get(i)->fileName;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Under 4 MiB: more than 250 times over in the budget.
    EXPECT_GT(table.budget.Spent(), 0u);
    EXPECT_LT(table.budget.Spent(), size_t(4) << 20);
}

} // namespace
