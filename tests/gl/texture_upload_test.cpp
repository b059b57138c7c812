/*
 * Checks texture uploads in a real GL context by reading back what GL holds, as well as the
 * texture object's own fields. A typical test writes a scratch bitmap, defines a texture on it,
 * sets GL state to values the upload has to replace, uploads, and compares. The query helpers bind
 * the texture they ask about, so they change the current 2D binding as they go. Textures filled
 * from files, from memory and as render targets go through the same sequence of create, release
 * and, for the first two, upload again.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "GlTestContext.h"
#include "ScratchFile.h"
#include "texture/TextureTable.h"

namespace {

// No test here reads the surface's own pixels, so its size does not affect the results.
constexpr int kSurfaceSize = 16;

// Channels are widened from bytes to int, so 0 to 255 compare and print as plain numbers.
struct Rgba {
    int r, g, b, a;
};

// Leaves name bound to GL_TEXTURE_2D. A GL query that fails writes nothing, so value starts at 0
// and a failure reads as 0 rather than as garbage.
GLint TexParameter(GLuint name, GLenum parameter)
{
    glBindTexture(GL_TEXTURE_2D, name);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

// A level that was never specified reports a width of 0, which is how the upload test tells that
// no mipmap chain exists.
GLint LevelParameter(GLuint name, GLint level, GLenum parameter)
{
    glBindTexture(GL_TEXTURE_2D, name);
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, parameter, &value);
    return value;
}

// Texel (x, y) of level 0 of the texture as GL stores it.
Rgba StoredTexel(GLuint name, int x, int y)
{
    const GLint width = LevelParameter(name, 0, GL_TEXTURE_WIDTH);
    const GLint height = LevelParameter(name, 0, GL_TEXTURE_HEIGHT);
    // Assumes rows without padding. RGBA rows are multiples of 4 bytes, so this holds for pack
    // alignments 1, 2 and 4; with 8, an odd width would need more room.
    std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, name);
    // Asking for GL_RGBA makes GL fill in what the format lacks: a GL_RGB texture returns alpha
    // 255, an alpha texture returns 0 for red, green and blue.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // In a texture 4 wide, texel (2, 1) starts at byte (1 * 4 + 2) * 4 = 24.
    const uint8_t* p = &texels[(static_cast<size_t>(y) * width + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

void ExpectTexel(const Rgba& actual, const Rgba& expected)
{
    EXPECT_EQ(actual.r, expected.r);
    EXPECT_EQ(actual.g, expected.g);
    EXPECT_EQ(actual.b, expected.b);
    EXPECT_EQ(actual.a, expected.a);
}

GLint Integer(GLenum parameter)
{
    GLint value = 0;
    glGetIntegerv(parameter, &value);
    return value;
}

GLint EnvironmentMode()
{
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    return value;
}

// Unpack alignment the uploads leave alone: they set the pack alignment only.
constexpr GLint kCallerUnpackAlignment = 8;

// State the uploads must overwrite, set to something else first.
void DisturbUploadState()
{
    // The tests expect pack alignment 1 and GL_MODULATE afterwards. GL_MODULATE is also GL's
    // default, so without GL_REPLACE here an upload that never set the mode would still pass.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // 8 is neither GL's default of 4 nor the 1 used for packing, so an upload that writes either
    // of them is noticed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, kCallerUnpackAlignment);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

class TextureGlTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the context is new each time and outlives the
    // textures declared in a test body.
    CGlTestContext context{kSurfaceSize, kSurfaceSize};
};

// One format and mipmap choice with the GL state it must produce. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct UploadCase {
    const char* name;
    int format;
    uint8_t mipmaps;
    GLint internalFormat;
    GLint minFilter;
    Rgba texel0;
};

// Uses WithParamInterface rather than TestWithParam, because the fixture already derives from Test
// and a second Test base would be ambiguous.
class UploadTest : public TextureGlTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(UploadTest, CreatesTheTextureWithItsParameters)
{
    const UploadCase& c = GetParam();
    CScratchFile file("upload.bmp", CScratchFile::ReadFixture("bmp/valid-4x2.bmp"));
    CTexture t;
    t.Define("t", file.Name(), c.format, c.mipmaps, 1);
    // Comes after Define and directly before Upload, so the state checked below must be the work
    // of Upload.
    DisturbUploadState();
    t.Upload();
    ASSERT_EQ(t.uploaded, 1);
    EXPECT_EQ(t.usable, 1);
    // Fatal, because the queries that follow say nothing about the upload if there is no object.
    ASSERT_NE(t.glTexture, 0u);
    EXPECT_TRUE(glIsTexture(t.glTexture));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(Integer(GL_PACK_ALIGNMENT), 1);
    EXPECT_EQ(Integer(GL_UNPACK_ALIGNMENT), kCallerUnpackAlignment);
    EXPECT_EQ(EnvironmentMode(), GL_MODULATE);
    EXPECT_EQ(TexParameter(t.glTexture, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(TexParameter(t.glTexture, GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(TexParameter(t.glTexture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(TexParameter(t.glTexture, GL_TEXTURE_MIN_FILTER), c.minFilter);
    EXPECT_EQ(LevelParameter(t.glTexture, 0, GL_TEXTURE_INTERNAL_FORMAT), c.internalFormat);
    EXPECT_EQ(LevelParameter(t.glTexture, 0, GL_TEXTURE_WIDTH), 4);
    EXPECT_EQ(LevelParameter(t.glTexture, 0, GL_TEXTURE_HEIGHT), 2);
    // A mipmap chain of a 4 x 2 image has a 2 x 1 level.
    EXPECT_EQ(LevelParameter(t.glTexture, 1, GL_TEXTURE_WIDTH), c.mipmaps ? 2 : 0);
    ExpectTexel(StoredTexel(t.glTexture, 0, 0), c.texel0);
    // GL holds an error flag until it is read, so this also catches a query above that GL
    // rejected.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A live name is not handed out again, so a second object made by the repeated call would show
    // as a different name.
    const GLuint name = t.glTexture;
    t.Upload();  // already uploaded: nothing happens
    EXPECT_EQ(t.glTexture, name);
}

// Within each pair only mipmaps differs: it changes the minifying filter and adds level 1, but not
// the internal format or texel 0. For format 3 the expected alpha of 10 equals the blue of the
// same texel in the colour cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, UploadTest,
    ::testing::Values(UploadCase{"colour", 1, 0, GL_RGB, GL_LINEAR, {30, 20, 10, 255}},
                      UploadCase{"colourMipmapped", 1, 1, GL_RGB, GL_LINEAR_MIPMAP_LINEAR, {30, 20, 10, 255}},
                      UploadCase{"alpha", 3, 0, GL_ALPHA8, GL_LINEAR, {0, 0, 0, 10}},
                      UploadCase{"alphaMipmapped", 3, 1, GL_ALPHA8, GL_LINEAR_MIPMAP_LINEAR, {0, 0, 0, 10}}),
    [](const ::testing::TestParamInfo<UploadCase>& info) { return std::string(info.param.name); });

TEST_F(TextureGlTest, AMissingFileClearsUsableAndIsNeverTriedAgain)
{
    // Creating the file and removing it yields a usable path with nothing behind it.
    CScratchFile file("late.bmp", {});
    file.Remove();
    CTexture t;
    t.Define("t", file.Name(), 1, 1, 1);
    t.Upload();
    EXPECT_EQ(t.usable, 0);
    EXPECT_EQ(t.uploaded, 0);
    EXPECT_EQ(t.glTexture, 0u);
    // The file is now present and valid, so what stops the second Upload is the usable flag
    // cleared by the first. Null pixels below show that the file was not even loaded.
    ASSERT_TRUE(file.Write(CScratchFile::ReadFixture("bmp/valid-4x2.bmp")));
    t.Upload();
    EXPECT_EQ(t.uploaded, 0);
    EXPECT_EQ(t.pixels, nullptr);
}

TEST_F(TextureGlTest, AHostileFileIsDrawnWithout)
{
    // A rejected file must end like a missing one: usable cleared and no GL object created.
    CScratchFile file("hostile.bmp", CScratchFile::ReadFixture("bmp/bad-size-overflow.bmp"));
    CTexture t;
    t.Define("t", file.Name(), 3, 1, 1);
    t.Upload();
    EXPECT_EQ(t.usable, 0);
    EXPECT_EQ(t.glTexture, 0u);
}

TEST_F(TextureGlTest, ReleaseApiTexturesKeepsPixelsForAnUploadWithoutTheFile)
{
    CScratchFile file("kept.bmp", CScratchFile::ReadFixture("bmp/valid-4x2.bmp"));
    CTextureTable table;
    table.Allocate(1);
    table.Get(0)->Define("kept", file.Name(), 1, 1, 1);
    // This pointer is used after NewTexture below, so the table must not move its entries when it
    // adds one.
    CTexture* entry = table.Get(0);
    entry->Upload();
    CTexture* extra = table.NewTexture();
    extra->dynamic = 1;
    extra->AllocateDynamic(4, 4, 1.0f);
    extra->Fill(CColor(40, 50, 60));
    extra->UploadDynamic();
    ASSERT_EQ(extra->dirty, 0);
    // The render target is a member of the table rather than an entry, and the release has to
    // reach it as well.
    table.lightmapTarget.CreateRenderTarget(1, 8, 8);
    const GLuint names[] = {entry->glTexture, extra->glTexture, table.lightmapTarget.glTexture};
    for (GLuint name : names)
        ASSERT_TRUE(glIsTexture(name));
    // With the file gone, the later Upload can succeed only from the pixels kept in memory.
    file.Remove();

    table.ReleaseApiTextures();
    for (GLuint name : names)
        EXPECT_FALSE(glIsTexture(name));
    for (const CTexture* t : {entry, extra, static_cast<CTexture*>(&table.lightmapTarget)}) {
        EXPECT_EQ(t->glTexture, 0u);
        EXPECT_EQ(t->uploaded, 0);
    }
    EXPECT_NE(entry->pixels, nullptr);
    EXPECT_NE(extra->pixels, nullptr);

    entry->Upload();
    ASSERT_EQ(entry->uploaded, 1);
    ExpectTexel(StoredTexel(entry->glTexture, 0, 0), Rgba{30, 20, 10, 255});
    // A dynamic texture whose object went comes back from its pixels at the next upload.
    EXPECT_EQ(extra->dirty, 1);
    extra->UploadDynamic();
    ASSERT_EQ(extra->uploaded, 1);
    ASSERT_TRUE(glIsTexture(extra->glTexture));
    ExpectTexel(StoredTexel(extra->glTexture, 2, 1), Rgba{40, 50, 60, 255});
}

TEST_F(TextureGlTest, UploadDynamicOnlyWhenDirty)
{
    CTexture t;
    t.dynamic = 1;
    t.AllocateDynamic(4, 4, 1.0f);
    t.Fill(CColor(10, 20, 30));
    // Both flags are forced to 0: dirty so that the call has nothing to do, usable so that a later
    // 1 must come from UploadDynamic.
    t.dirty = 0;
    t.usable = 0;
    t.UploadDynamic();
    EXPECT_EQ(t.uploaded, 0);
    EXPECT_EQ(t.glTexture, 0u);

    t.dirty = 1;
    DisturbUploadState();
    t.UploadDynamic();
    ASSERT_EQ(t.uploaded, 1);
    EXPECT_EQ(t.usable, 1);
    EXPECT_EQ(t.dirty, 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(Integer(GL_PACK_ALIGNMENT), 1);
    EXPECT_EQ(Integer(GL_UNPACK_ALIGNMENT), kCallerUnpackAlignment);
    EXPECT_EQ(EnvironmentMode(), GL_MODULATE);
    const GLuint name = t.glTexture;
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        EXPECT_EQ(TexParameter(name, wrap), GL_CLAMP);
    for (GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        EXPECT_EQ(TexParameter(name, filter), GL_LINEAR);
    EXPECT_EQ(LevelParameter(name, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);
    // The buffer is BGRA: Fill's colour comes back as RGB.
    ExpectTexel(StoredTexel(name, 3, 3), Rgba{10, 20, 30, 255});

    // The pixels change while dirty is held at 0, so the old colour must still be in GL. Setting
    // dirty then sends the new colour into the same object, whose name does not change.
    t.Fill(CColor(200, 0, 0));
    t.dirty = 0;
    t.UploadDynamic();
    ExpectTexel(StoredTexel(name, 0, 0), Rgba{10, 20, 30, 255});
    t.dirty = 1;
    t.UploadDynamic();
    EXPECT_EQ(t.glTexture, name);
    ExpectTexel(StoredTexel(name, 0, 0), Rgba{200, 0, 0, 255});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureGlTest, RenderTargetIsAnEmptyClampedTexture)
{
    CTexture t;
    // Set beforehand so that the reset to 0 by CreateRenderTarget can be seen.
    t.mipmaps = 1;
    t.CreateRenderTarget(1, 512, 512);
    ASSERT_NE(t.glTexture, 0u);
    EXPECT_EQ(t.renderTarget, 1);
    EXPECT_EQ(t.uploaded, 1);
    EXPECT_EQ(t.usable, 1);
    EXPECT_EQ(t.mipmaps, 0);
    EXPECT_EQ(t.widthF, 512.0f);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        EXPECT_EQ(TexParameter(t.glTexture, wrap), GL_CLAMP);
    for (GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        EXPECT_EQ(TexParameter(t.glTexture, filter), GL_LINEAR);
    EXPECT_EQ(LevelParameter(t.glTexture, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);
    EXPECT_EQ(LevelParameter(t.glTexture, 0, GL_TEXTURE_WIDTH), 512);
    EXPECT_EQ(LevelParameter(t.glTexture, 0, GL_TEXTURE_HEIGHT), 512);

    const GLuint name = t.glTexture;
    t.ReleaseApiTexture(1);
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(t.glTexture, 0u);
    EXPECT_EQ(t.uploaded, 0);
}

TEST_F(TextureGlTest, DestructionReleasesWithTheCurrentRenderersApi)
{
    // Kept outside the inner scope, since the texture is gone when the name is checked. The
    // context is still current there, which glIsTexture needs.
    GLuint name = 0;
    {
        CTexture t;
        t.CreateRenderTarget(context.Renderer().GetApiType(), 4, 4);
        name = t.glTexture;
        ASSERT_TRUE(glIsTexture(name));
    }
    EXPECT_FALSE(glIsTexture(name));
}

} // namespace
