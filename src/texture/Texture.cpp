/*
 * Brings texels from a BMP file or a buffer painted in memory into an OpenGL texture, and frees
 * both sides again. A file texture goes from Define through Load to Upload; a dynamic one goes
 * from AllocateDynamic through Fill and AddLightSpot to UploadDynamic, which can be repeated after
 * changes. Both paths share pixels and the flags: uploaded tells that the API object exists, dirty
 * that the buffer has changes to send, and usable drops to 0 when a load fails. Methods that call
 * GL need the renderer's context to be current.
 */
#include "texture/Texture.h"

#include "render/GlHeaders.h"
#if ORVANE_GL_FIXED_FUNCTION
#include <GL/glu.h>
#endif

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "io/RegularFile.h"
#include "render/CurrentApi.h"
#include "render/RendererCodes.h"
#include "texture/BmpReader.h"
#include "texture/TexelSize.h"
#include "texture/TextureBudget.h"

namespace {

#if ORVANE_GL_FIXED_FUNCTION
// The EXT_bgra source format of dynamic buffers.
constexpr GLenum kBgra = 0x80E1;
#endif
// A file of the largest accepted size holds about 805 MB of pixels; longer files are
// refused before anything is read.
constexpr size_t kMaxFileBytes = size_t(1) << 30;
// Texel coordinates are clamped to this magnitude before conversion to int, so that
// huge or NaN spot parameters give an empty range instead of an undefined conversion.
constexpr float kTexelCoordinateLimit = 1.0e9f;

void CopyName(char (&dest)[50], const char* source)
{
    // The array reference keeps sizeof at 50; snprintf cuts a longer name and still ends it with a
    // zero.
    std::snprintf(dest, sizeof dest, "%s", source ? source : "");
}

// Truncation toward zero of a texel coordinate; NaN counts as far below the range.
int TruncateCoordinate(float value)
{
    // Negated because NaN fails every ordered comparison: it lands here, whereas value <= -limit
    // would let it through to the cast.
    if (!(value > -kTexelCoordinateLimit))
        return -static_cast<int>(kTexelCoordinateLimit);
    if (value > kTexelCoordinateLimit)
        return static_cast<int>(kTexelCoordinateLimit);
    return static_cast<int>(value);
}

// k is at least 0, as AddLightSpot skips other values. With channel 100 and k 0.5, an old 200
// becomes 250, while an old 230 would give 280 and is capped at 255 instead of wrapping to 24.
uint8_t AddCapped(uint8_t old, uint8_t channel, float k)
{
    const float v = channel * k + old;
    return v >= 255.0f ? 255 : static_cast<uint8_t>(static_cast<int>(v));
}

} // namespace

CTexture::CTexture()
    : format(0), source(0), glTexture(0), apiTexture(nullptr), pixels(nullptr), usable(1), uploaded(0), width(0),
      height(0), widthF(0.0f), heightF(0.0f), mipmaps(0), dynamic(0), renderTarget(0), texelsPerUnit(0.0f),
      dirty(0), dynamicUploads(0), pooled(0), budget(nullptr), budgetBytes(0)
{
    name[0] = '\0';
    fileName[0] = '\0';
}

CTexture::~CTexture() { Release(CurrentApiType()); }

void CTexture::Define(const char* name_, const char* fileName_, int format_, uint8_t mipmaps_, int source_)
{
    CopyName(name, name_);
    CopyName(fileName, fileName_);
    format = format_;
    mipmaps = mipmaps_;
    source = source_;
}

bool CTexture::Load()
{
    // Existing pixels must go through FreePixels first, or their buffer and their share of the
    // budget would be lost.
    if (pixels || source != kSourceBmp)
        return false;
    CRegularFile file;
    if (file.Read(fileName, kMaxFileBytes) != CRegularFile::Status::Read)
        return false;
    const CBmpReader reader(file.GetBytes(), file.GetSize());
    int w = 0;
    int h = 0;
    size_t bytes = 0;
    if (!reader.ReadSize(w, h) || !ComputeTexelBytes(w, h, bytes))
        return false;
    // The smaller levels of a mipmap chain add up to under a third of the largest.
    const size_t charge = bytes + (mipmaps ? bytes / 3 : 0);
    // A mipmapped 1024 x 1024 file is charged 4194304 + 1398101 = 5592405 bytes.
    if (budget && !budget->Reserve(charge)) {
        std::fprintf(stderr, "orvane: %s left out: the textures' memory budget of %zu MiB is spent\n", fileName,
                     budget->Limit() >> 20);
        usable = 0;
        return false;
    }
    std::unique_ptr<uint8_t[]> texels = reader.Decode(format == kFormatAlpha, w, h);
    // A failed decode hands the charge back here, because budgetBytes is still 0 and FreePixels
    // would return nothing.
    if (!texels) {
        if (budget)
            budget->Release(charge);
        return false;
    }
    budgetBytes = budget ? charge : 0;
    pixels = texels.release();
    width = w;
    height = h;
    widthF = static_cast<float>(w);
    heightF = static_cast<float>(h);
    return true;
}

#if ORVANE_GL_FIXED_FUNCTION
void CTexture::Upload()
{
    // usable at 0 also keeps repeated calls from trying a failed file again.
    if (!usable || uploaded)
        return;
    if (!pixels && !Load()) {
        usable = 0;
        return;
    }
    glGenTextures(1, &glTexture);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, glTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without mipmaps the filter must be plain linear: GL's default minification filter expects
    // smaller levels and would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The source is RGBA in both cases: GL_ALPHA8 keeps just its fourth byte, GL_RGB drops that
    // byte.
    const GLint internalFormat = format == kFormatAlpha ? GL_ALPHA8 : GL_RGB;
    if (mipmaps)
        gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glDisable(GL_TEXTURE_2D);
    uploaded = 1;
}
#endif

void CTexture::AllocateDynamic(int width_, int height_, float texelsPerUnit_)
{
    size_t bytes = 0;
    if (!dynamic || pixels || !ComputeTexelBytes(width_, height_, bytes))
        return;
    // A failed allocation gives null instead of throwing, and the sizes below stay as they were.
    pixels = new (std::nothrow) uint8_t[bytes];
    if (!pixels)
        return;
    width = width_;
    height = height_;
    widthF = static_cast<float>(width_);
    heightF = static_cast<float>(height_);
    texelsPerUnit = texelsPerUnit_;
    dirty = 1;
}

void CTexture::Fill(CColor color)
{
    if (dynamic && width > 0 && height > 0 && pixels) {
        uint8_t* texel = pixels;
        uint8_t* const end = pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        for (; texel != end; texel += 4) {
            // Blue comes first to match the kBgra source format of UploadDynamic, whose GL_RGB
            // texture drops the fourth byte.
            texel[0] = color.b;
            texel[1] = color.g;
            texel[2] = color.r;
            texel[3] = 0;
        }
    }
    dirty = 1;
}

CTexelRect CTexture::AddLightSpot(float u, float v, float radius, CColor color)
{
    if (!dynamic || !pixels)
        return CTexelRect();
    const float cx = width * u;
    const float cy = height * v;
    const float rT = radius * texelsPerUnit;
    // Texel x has its centre at x + 0.5, hence the half. With width 64, u 0.5, radius 2 and
    // texelsPerUnit 4, cx is 32 and rT is 8, so the columns are 23..39. Column 23 lies 8.5 texels
    // from the centre, beyond the radius, and is dropped by the test of k.
    int x0 = TruncateCoordinate(cx - rT - 0.5f);
    int x1 = TruncateCoordinate(cx + rT - 0.5f);
    int y0 = TruncateCoordinate(cy - rT - 0.5f);
    int y1 = TruncateCoordinate(cy + rT - 0.5f);
    x0 = x0 > 0 ? x0 : 0;
    x1 = x1 < width - 1 ? x1 : width - 1;
    y0 = y0 > 0 ? y0 : 0;
    y1 = y1 < height - 1 ? y1 : height - 1;
    // A spot wholly outside the buffer leaves dirty alone, so it causes no upload.
    if (x1 >= x0 && y1 >= y0)
        dirty = 1;
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            const float dx = (x - (cx - 0.5f)) / texelsPerUnit;
            const float dy = (y - (cy - 0.5f)) / texelsPerUnit;
            const float k = 1.0f - std::sqrt(dx * dx + dy * dy) / radius;
            // Corners of the square beyond the radius give a negative k; the negated test also
            // skips NaN, as from radius 0 at distance 0.
            if (!(k >= 0.0f))
                continue;
            uint8_t* texel = pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
            texel[0] = AddCapped(texel[0], color.b, k);
            texel[1] = AddCapped(texel[1], color.g, k);
            texel[2] = AddCapped(texel[2], color.r, k);
        }
    }
    return CTexelRect{x0, y0, x1, y1};
}

#if ORVANE_GL_FIXED_FUNCTION
void CTexture::UploadDynamic()
{
    if (!dirty || !pixels || width <= 0 || height <= 0)
        return;
    // Later uploads reuse the same GL name until ReleaseApiTexture clears uploaded.
    if (!uploaded) {
        glGenTextures(1, &glTexture);
        uploaded = 1;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, glTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, kBgra, GL_UNSIGNED_BYTE, pixels);
    dirty = 0;
    ++dynamicUploads;
    usable = 1;
    glDisable(GL_TEXTURE_2D);
}
#endif

void CTexture::CreateRenderTarget(int apiType, int width_, int height_)
{
    width = width_;
    height = height_;
    widthF = static_cast<float>(width_);
    heightF = static_cast<float>(height_);
    renderTarget = 1;
    mipmaps = 0;
    // The macro is used as a value here, so it must expand to a number; at 0 this branch is taken
    // for every API kind.
    if (apiType != kApiOpenGL || !ORVANE_GL_FIXED_FUNCTION) {
        uploaded = 0;
        usable = 0;
        return;
    }
#if ORVANE_GL_FIXED_FUNCTION
    glGenTextures(1, &glTexture);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, glTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLfloat>(GL_CLAMP));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLfloat>(GL_CLAMP));
    // The null source reserves storage without filling it: the contents are undefined until
    // something is drawn or copied into it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glDisable(GL_TEXTURE_2D);
    uploaded = 1;
    usable = 1;
#endif
}

void CTexture::ReleaseApiTexture(int apiType)
{
    if (apiType == kApiOpenGL && glTexture != 0) {
        glDeleteTextures(1, &glTexture);
        glTexture = 0;
    } else if (apiType == kApiSecond && apiTexture) {
        apiTexture->Release();
        apiTexture = nullptr;
    }
    uploaded = 0;
    // The pixels outlive the API object: the next UploadDynamic must create it again.
    if (dynamic && pixels)
        dirty = 1;
}

void CTexture::FreePixels()
{
    delete[] pixels;
    pixels = nullptr;
    if (budget)
        budget->Release(budgetBytes);
    // Cleared so that a second call does not return the same bytes twice; dynamic buffers hold 0
    // here, as only Load charges the budget.
    budgetBytes = 0;
}

// Names, format and sizes survive, so Upload can read the file again unless usable was cleared.
void CTexture::Release(int apiType)
{
    ReleaseApiTexture(apiType);
    FreePixels();
}
