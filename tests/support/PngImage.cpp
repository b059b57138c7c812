/*
 * Decodes a PNG through libpng's simplified API into packed RGB bytes, which CountColors then
 * reduces to a set of distinct values.
 */
#include "PngImage.h"

#include <png.h>

#include <cstdio>
#include <unordered_set>

bool CPngImage::Read(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // The format must be set before PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return read;
}

size_t CPngImage::CountColors() const
{
    std::unordered_set<uint32_t> colors;
    // Three channels pack into one key: (1, 2, 3) becomes 0x010203.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        colors.insert(static_cast<uint32_t>(rgb[i]) << 16 | static_cast<uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2]);
    return colors.size();
}
