/*
 * Checks CTexture along its two ways of getting pixels. File textures go from a scratch copy of a
 * fixture through Define and Load, dynamic ones from the dynamic flag through AllocateDynamic to
 * Fill and AddLightSpot, which write into the buffer and set dirty. TexelAt reads both kinds raw,
 * so a test has to know the byte order: RGBA after Load, BGRA in a dynamic buffer. The upload,
 * render target and release tests look at state fields such as usable, uploaded and the API handle
 * instead of texels.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "ScratchFile.h"
#include "texture/Texture.h"

namespace {

// Four bytes in memory order. The names are neutral because c0 is red in a loaded file but blue in
// a dynamic buffer.
struct Texel {
    uint8_t c0, c1, c2, c3;
};

// Needs non-null pixels and a position inside the texture; nothing is checked here. Rows are
// tightly packed at width * 4 bytes, so in a texture 4 wide, texel (1, 1) starts at byte (1 * 4 +
// 1) * 4 = 20.
Texel TexelAt(const CTexture& t, int x, int y)
{
    const uint8_t* p = t.pixels + (static_cast<size_t>(y) * t.width + x) * 4;
    return Texel{p[0], p[1], p[2], p[3]};
}

// One fixture and the single texel probed in it. In these cases format 1 expects an alpha of 255,
// while format 3 expects alpha to equal the blue value.
struct LoadCase {
    const char* name;
    const char* fixture;
    int format;
    int width;
    int height;
    int x;
    int y;
    Texel expected;  // red, green, blue, alpha
};

class LoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadTest, ConvertsTheStoredRowsToRgba)
{
    const LoadCase& c = GetParam();
    CScratchFile file("load.bmp", CScratchFile::ReadFixture(std::string("bmp/") + c.fixture));
    CTexture t;
    t.Define("t", file.Name(), c.format, 0, 1);
    // Has to stop the test on failure: a failed load can leave pixels null, and TexelAt would read
    // through it.
    ASSERT_TRUE(t.Load());
    EXPECT_EQ(t.width, c.width);
    EXPECT_EQ(t.height, c.height);
    EXPECT_EQ(t.widthF, static_cast<float>(c.width));
    EXPECT_EQ(t.heightF, static_cast<float>(c.height));
    const Texel got = TexelAt(t, c.x, c.y);
    EXPECT_EQ(got.c0, c.expected.c0);
    EXPECT_EQ(got.c1, c.expected.c1);
    EXPECT_EQ(got.c2, c.expected.c2);
    EXPECT_EQ(got.c3, c.expected.c3);
}

// The 3-wide fixtures guard the row stride: 3 texels of 3 bytes are 9 bytes, which BMP pads to 12,
// so a reader stepping by 9 would take the second row from the padding. The case names become part
// of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadTest,
    ::testing::Values(LoadCase{"colourFirstTexel", "valid-4x2.bmp", 1, 4, 2, 0, 0, {30, 20, 10, 255}},
                      LoadCase{"alphaFirstTexel", "valid-4x2.bmp", 3, 4, 2, 0, 0, {30, 20, 10, 10}},
                      // Second stored row stays texel row 1 (no flip): b = 10 + 1 + 4, g = 20 + 1, r = 30 + 1.
                      LoadCase{"alphaSecondRow", "valid-4x2.bmp", 3, 4, 2, 1, 1, {31, 21, 15, 15}},
                      LoadCase{"paddedFirstRowEnd", "valid-3x2-padded.bmp", 1, 3, 2, 2, 0, {9, 8, 7, 255}},
                      LoadCase{"paddedSecondRowFromByte12", "valid-3x2-padded.bmp", 1, 3, 2, 0, 1, {13, 12, 11, 255}},
                      // The file ends right after the last row's pixels, without its padding.
                      LoadCase{"unpaddedLastRowEnd", "valid-3x2-unpadded-last-row.bmp", 3, 3, 2, 2, 1,
                               {19, 18, 17, 17}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(TextureTest, SecondLoadFailsAndKeepsTheFirstPixels)
{
    CScratchFile file("twice.bmp", CScratchFile::ReadFixture("bmp/valid-4x2.bmp"));
    CTexture t;
    t.Define("t", file.Name(), 1, 0, 1);
    ASSERT_TRUE(t.Load());
    const uint8_t* first = t.pixels;
    EXPECT_FALSE(t.Load());
    // The same address shows that the buffer was not replaced; the texel read after it shows that
    // its content survived too.
    EXPECT_EQ(t.pixels, first);
    EXPECT_EQ(TexelAt(t, 0, 0).c0, 30);
}

TEST(TextureTest, MissingFileOrUnknownSourceLoadsNothing)
{
    CScratchFile file("source.bmp", CScratchFile::ReadFixture("bmp/valid-4x2.bmp"));
    CTexture missing;
    missing.Define("m", "no-such-texture-file.bmp", 1, 0, 1);
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(missing.pixels, nullptr);
    // Uses the file that exists, so the source value 2 is what makes this load fail, not a missing
    // file.
    CTexture otherSource;
    otherSource.Define("o", file.Name(), 1, 0, 2);
    EXPECT_FALSE(otherSource.Load());
    EXPECT_EQ(otherSource.pixels, nullptr);
}

// A texture name that is not a regular file: a FIFO without a writer, a directory, a
// character device. Each loads nothing, and the FIFO does not wait for a writer.
TEST(TextureTest, SpecialFilesAreUnusableAndNeverBlock)
{
    // The process id keeps test processes that share a working directory from colliding on the
    // name.
    const std::string fifo = "scratch-" + std::to_string(getpid()) + "-fifo.bmp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string directory = "scratch-" + std::to_string(getpid()) + "-dir.bmp";
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    for (const std::string& name : {fifo, directory, std::string("/dev/zero")}) {
        CTexture t;
        t.Define("special", name.c_str(), 1, 0, 1);
        // Opening a FIFO for reading normally blocks until a writer appears, so the upload runs on
        // its own thread and a hang becomes a failure after five seconds. The thread uses t by
        // reference and must end before t goes out of scope.
        std::future<void> upload = std::async(std::launch::async, [&t] { t.Upload(); });
        if (upload.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Give the blocked open its writer so that the thread can end.
            const int writer = open(name.c_str(), O_WRONLY);
            close(writer);
            upload.wait();
            ADD_FAILURE() << name << ": the upload waited for a writer";
        }
        // The upload has finished on either path by now, so these reads do not race with it. They
        // are EXPECTs so that a failure still reaches the cleanup below the loop.
        EXPECT_EQ(t.pixels, nullptr) << name;
        EXPECT_EQ(t.usable, 0) << name;
        EXPECT_EQ(t.uploaded, 0) << name;
    }
    unlink(fifo.c_str());
    rmdir(directory.c_str());
}

TEST(TextureTest, DefineCopiesAndTruncatesTheNames)
{
    const std::string longName(80, 'n');
    CTexture t;
    t.Define(longName.c_str(), "file.bmp", 3, 1, 1);
    EXPECT_EQ(std::string(t.name), std::string(49, 'n'));
    EXPECT_STREQ(t.fileName, "file.bmp");
    EXPECT_EQ(t.format, 3);
    EXPECT_EQ(t.mipmaps, 1);
    EXPECT_EQ(t.source, 1);
}

// An 8 x 8 dynamic buffer filled black.
class LightSpotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flag must come first, since AllocateDynamic does nothing without it. Allocation sets
        // dirty, so it is cleared last; a later 1 then comes from the test's own call.
        t.dynamic = 1;
        t.AllocateDynamic(8, 8, 4.0f);
        t.Fill(CColor(0, 0, 0));
        t.dirty = 0;
    }
    // BGRA: the red byte is byte 2.
    int Red(int x, int y) const { return TexelAt(t, x, y).c2; }

    CTexture t;
};

struct SpotTexel {
    int x;
    int y;
    int redAfterOne;
    int redAfterTwo;
};

// At 4 texels per unit the spot's centre is at 4, 4 in texels and its radius is 4. The middle of
// texel (3, 3) is 0.707 away: 255 * (1 - 0.707 / 4) = 209.9, truncated to 209, and a second spot
// caps at 255. Texel (0, 3) is 3.54 away and gets 29, then 58. Texel (0, 0) is 4.95 away, beyond
// the radius, and stays black.
TEST_F(LightSpotTest, AddsALinearFalloffThatSumsAndCaps)
{
    const SpotTexel cases[] = {
        {3, 3, 209, 255}, {3, 4, 209, 255}, {4, 3, 209, 255}, {4, 4, 209, 255},
        {0, 3, 29, 58},   {4, 0, 29, 58},   {0, 0, 0, 0},     {7, 7, 0, 0},
    };
    t.AddLightSpot(0.5f, 0.5f, 1.0f, CColor(255, 0, 0));
    EXPECT_EQ(t.dirty, 1);
    for (const SpotTexel& c : cases)
        EXPECT_EQ(Red(c.x, c.y), c.redAfterOne) << c.x << "," << c.y;
    t.AddLightSpot(0.5f, 0.5f, 1.0f, CColor(255, 0, 0));
    for (const SpotTexel& c : cases) {
        EXPECT_EQ(Red(c.x, c.y), c.redAfterTwo) << c.x << "," << c.y;
        const Texel texel = TexelAt(t, c.x, c.y);
        EXPECT_EQ(texel.c0, 0);
        EXPECT_EQ(texel.c1, 0);
        EXPECT_EQ(texel.c3, 0);
    }
}

TEST_F(LightSpotTest, ReturnsTheTexelsItVisitedAndChangesNoneBeside)
{
    // For u = 0.5 and radius 0.25 the centre is texel 4 and the radius 1 texel: 4 - 1 - 0.5 = 2.5
    // gives 2, and 4 + 1 - 0.5 = 4.5 gives 4. For u = -3 the upper end is -24 + 4 - 0.5, truncated
    // to -20. It is not raised to 0, so x1 < x0 marks the rectangle as empty.
    struct Case {
        float u, v, radius;
        CTexelRect visited;
    };
    // Columns (and rows) from the centre minus the radius to the centre plus the radius,
    // each less half a texel and truncated, clamped to the buffer.
    const Case cases[] = {
        {0.5f, 0.5f, 0.25f, {2, 2, 4, 4}},
        {0.5f, 0.5f, 1.0f, {0, 0, 7, 7}},
        {0.25f, 0.75f, 0.5f, {0, 3, 3, 7}},
        {-3.0f, -3.0f, 1.0f, {0, 0, -20, -20}},
    };
    for (const Case& c : cases) {
        // Spots add up, so each case needs a black buffer again.
        t.Fill(CColor(0, 0, 0));
        const CTexelRect r = t.AddLightSpot(c.u, c.v, c.radius, CColor(255, 0, 0));
        EXPECT_EQ(r.x0, c.visited.x0) << c.u << "," << c.v;
        EXPECT_EQ(r.y0, c.visited.y0) << c.u << "," << c.v;
        EXPECT_EQ(r.x1, c.visited.x1) << c.u << "," << c.v;
        EXPECT_EQ(r.y1, c.visited.y1) << c.u << "," << c.v;
        // With an empty rectangle every texel counts as outside, so the whole buffer is checked.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (x < r.x0 || x > r.x1 || y < r.y0 || y > r.y1) {
                    EXPECT_EQ(Red(x, y), 0) << x << "," << y;
                }
    }
    // Never made dynamic or allocated, so there is no buffer to light and the result must be an
    // empty rectangle.
    CTexture file;
    EXPECT_TRUE(file.AddLightSpot(0.5f, 0.5f, 1.0f, CColor(255, 0, 0)).IsEmpty());
}

TEST_F(LightSpotTest, HostileSpotsStayInsideTheBuffer)
{
    // Converting NaN or a float beyond the range of int to int is undefined in C++, so such values
    // have to be caught before texel bounds are computed from them.
    struct Spot {
        float u, v, radius;
    };
    const Spot spots[] = {{NAN, 0.5f, 1.0f}, {0.5f, 0.5f, NAN}, {1e30f, -1e30f, 1e30f}, {0.5f, 0.5f, 0.0f},
                          {0.5f, 0.5f, -1.0f}, {-5.0f, -5.0f, 1.0f}, {INFINITY, 0.5f, INFINITY}};
    t.Fill(CColor(90, 60, 30));  // a write of any value shows
    // One snapshot serves all spots, because each must leave the buffer as it found it.
    const std::vector<uint8_t> before(t.pixels, t.pixels + 8 * 8 * 4);
    for (const Spot& s : spots) {
        t.AddLightSpot(s.u, s.v, s.radius, CColor(255, 255, 255));
        // None of them lights a texel: no texel is within a finite, positive radius of a
        // finite centre inside the buffer.
        EXPECT_EQ(std::vector<uint8_t>(t.pixels, t.pixels + 8 * 8 * 4), before)
            << s.u << ", " << s.v << ", " << s.radius;
    }
}

TEST_F(LightSpotTest, SpotOutsideTheBufferLeavesDirtyClear)
{
    t.AddLightSpot(-3.0f, -3.0f, 1.0f, CColor(255, 255, 255));
    EXPECT_EQ(t.dirty, 0);
}

// Three different channel values expose a swapped byte order, and the 2 x 3 size exposes swapped
// dimensions.
TEST(TextureTest, FillWritesBgraWithZeroAlpha)
{
    CTexture t;
    t.dynamic = 1;
    t.AllocateDynamic(2, 3, 1.0f);
    t.Fill(CColor(10, 20, 30));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) {
            const Texel texel = TexelAt(t, x, y);
            EXPECT_EQ(texel.c0, 30);
            EXPECT_EQ(texel.c1, 20);
            EXPECT_EQ(texel.c2, 10);
            EXPECT_EQ(texel.c3, 0);
        }
    }
}

// Dirty is set even though no byte changes, so the flag alone does not prove that the pixels
// differ.
TEST(TextureTest, FillOnAFileTextureOnlyMarksDirty)
{
    CScratchFile file("fill.bmp", CScratchFile::ReadFixture("bmp/valid-4x2.bmp"));
    CTexture t;
    t.Define("t", file.Name(), 1, 0, 1);
    ASSERT_TRUE(t.Load());
    const std::vector<uint8_t> before(t.pixels, t.pixels + 4 * 2 * 4);
    t.Fill(CColor(1, 2, 3));
    EXPECT_EQ(std::vector<uint8_t>(t.pixels, t.pixels + 4 * 2 * 4), before);
    EXPECT_EQ(t.dirty, 1);
}

// While a buffer exists, a further call changes neither the size nor the scale. FreePixels is what
// makes a new allocation possible, here going from width 4 to 16.
TEST(TextureTest, AllocateDynamicOnlyOnceAndOnlyWhenDynamic)
{
    CTexture t;
    t.AllocateDynamic(4, 4, 2.0f);
    EXPECT_EQ(t.pixels, nullptr);
    t.dynamic = 1;
    t.AllocateDynamic(4, 8, 2.0f);
    ASSERT_NE(t.pixels, nullptr);
    EXPECT_EQ(t.dirty, 1);
    const uint8_t* first = t.pixels;
    t.AllocateDynamic(16, 16, 3.0f);
    EXPECT_EQ(t.pixels, first);
    EXPECT_EQ(t.width, 4);
    EXPECT_EQ(t.height, 8);
    EXPECT_EQ(t.widthF, 4.0f);
    EXPECT_EQ(t.texelsPerUnit, 2.0f);
    t.FreePixels();
    EXPECT_EQ(t.pixels, nullptr);
    t.AllocateDynamic(16, 16, 3.0f);
    EXPECT_EQ(t.width, 16);
}

TEST(TextureTest, AllocateDynamicIgnoresSizesWithoutABuffer)
{
    struct Size {
        int width, height;
    };
    // 16385 x 1 would need just 65540 bytes, so the limit applies to a side and not to the total.
    // The last pair would overflow a 32-bit product.
    const Size sizes[] = {{0, 4}, {4, 0}, {-1, 4}, {4, -1}, {16385, 1}, {0x7FFFFFFF, 0x7FFFFFFF}};
    for (const Size& s : sizes) {
        CTexture t;
        t.dynamic = 1;
        t.AllocateDynamic(s.width, s.height, 1.0f);
        EXPECT_EQ(t.pixels, nullptr) << s.width << "x" << s.height;
        EXPECT_EQ(t.width, 0);
        EXPECT_EQ(t.dirty, 0);
    }
}

// The size and the renderTarget flag are recorded even when no object is made, so usable has to be
// consulted rather than the dimensions. 0 is the OpenGL name for no texture.
TEST(TextureTest, RenderTargetWithoutOpenGlCreatesNoObject)
{
    CTexture t;
    t.CreateRenderTarget(0, 512, 256);
    EXPECT_EQ(t.width, 512);
    EXPECT_EQ(t.heightF, 256.0f);
    EXPECT_EQ(t.renderTarget, 1);
    EXPECT_EQ(t.glTexture, 0u);
    EXPECT_EQ(t.uploaded, 0);
    EXPECT_EQ(t.usable, 0);
}

// Release only counts and frees nothing, so a handle can live on the stack.
class CountingHandle : public ITextureHandle {
public:
    void Release() override { ++releases; }
    int releases = 0;
};

TEST(TextureTest, ReleaseOfTheSecondApiKindReleasesTheHandleOnce)
{
    // Declared before the texture so that it is destroyed after it.
    CountingHandle handle;
    CTexture t;
    t.apiTexture = &handle;
    t.uploaded = 1;
    // Kind 1 must leave this handle alone. Kind 2 releases and clears it, so the later Release(2)
    // finds no handle and the count stays at 1.
    t.ReleaseApiTexture(1);
    EXPECT_EQ(t.apiTexture, &handle);
    t.ReleaseApiTexture(2);
    EXPECT_EQ(t.apiTexture, nullptr);
    EXPECT_EQ(t.uploaded, 0);
    t.Release(2);
    EXPECT_EQ(handle.releases, 1);
}

} // namespace
