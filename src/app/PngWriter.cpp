/*
 * Encodes pixel buffers as PNG through libpng. WriteFrame and WriteImage differ in the table of
 * row pointers they build, top row first in both; WriteRows then picks standard output or a
 * replaced file, and WriteStream makes the libpng calls. A libpng error does not return through
 * the calls but jumps back into WriteStream, with its errno passed out in writeError.
 */
#include "app/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "io/ReplacedFile.h"

namespace {

constexpr int kBitDepth = 8;
constexpr int kRgb = 3;
constexpr int kRgba = 4;

// libpng's error handler: keeps the errno of a failed write (0 for libpng's own
// refusals) and jumps back to WriteRows, without libpng's message on standard error.
void KeepErrno(png_structp png, png_const_charp)
{
    *static_cast<int*>(png_get_error_ptr(png)) = ferror(static_cast<FILE*>(png_get_io_ptr(png))) ? errno : 0;
    // libpng does not allow an error handler to return. The jump lands at the setjmp in
    // WriteStream.
    png_longjmp(png, 1);
}

// Takes the place of libpng's default handler, which prints warnings on standard error.
void IgnoreWarning(png_structp, png_const_charp) {}

// The PNG of the rows written to stream; false when libpng gives up, with the errno of a
// failed write in writeError (0 for libpng's own refusals).
bool WriteStream(FILE* stream, int width, int height, bool alpha, uint8_t* const* rows, int& writeError)
{
    // The address of writeError becomes libpng's error pointer, through which KeepErrno stores the
    // errno.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writeError, KeepErrno, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // volatile because a plain local changed after setjmp has no defined value once longjmp has
    // come back.
    volatile bool written = false;   // set only after the last libpng call that can jump back
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, stream);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kBitDepth,
                     alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_rows(png, info, const_cast<png_bytepp>(rows));
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        written = true;
    }
    // Reached after success and after a jump alike; null is passed for a struct that was not
    // created.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return written;
}

}  // namespace

bool CPngWriter::WriteFrame(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * kRgb);
    std::vector<uint8_t*> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Turns the picture over: with height 480, output row 0 reads source row 479, the top one
        // in GL's order.
        const uint8_t* source = rgba + static_cast<size_t>(height - 1 - y) * width * kRgba;
        rows[y] = rgb.data() + static_cast<size_t>(y) * width * kRgb;
        // Copies three of a pixel's four bytes, which drops the alpha.
        for (int x = 0; x < width; ++x)
            std::memcpy(rows[y] + x * kRgb, source + x * kRgba, kRgb);
    }
    return WriteRows(path, width, height, false, rows.data(), error);
}

bool CPngWriter::WriteImage(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error)
{
    std::vector<uint8_t*> rows(static_cast<size_t>(height));
    // The rows point straight into the caller's pixels. The cast is there for libpng's row type,
    // which is not const; writing without transforms does not change them.
    for (int y = 0; y < height; ++y)
        rows[y] = const_cast<uint8_t*>(rgba) + static_cast<size_t>(y) * width * kRgba;
    return WriteRows(path, width, height, true, rows.data(), error);
}

bool CPngWriter::WriteRows(const std::string& path, int width, int height, bool alpha, uint8_t* const* rows,
                           std::string& error)
{
    int writeError = 0;
    // Bytes sent to standard output cannot be taken back, so there is no replaced file here, and
    // the flush shows whether they went out.
    if (path == kStandardOutput) {
        if (WriteStream(stdout, width, height, alpha, rows, writeError) && std::fflush(stdout) == 0)
            return true;
        error = "cannot write " + path + " as PNG";
        return false;
    }
    CReplacedFile file(path);
    if (!file.Stream()) {
        error = file.Error();
        return false;
    }
    if (!WriteStream(file.Stream(), width, height, alpha, rows, writeError)) {
        // With writeError 0 there is no system error to name, so the message says just that the
        // PNG failed.
        error = "cannot write " + path + (writeError != 0 ? std::string(": ") + std::strerror(writeError) : " as PNG");
        return false;
    }
    if (!file.Commit()) {
        error = file.Error();
        return false;
    }
    return true;
}
