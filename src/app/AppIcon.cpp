/*
 * Maps one resource id to a single shared image.
 */
#include "app/AppIcon.h"

#include <cstdint>

#include <FL/Fl_RGB_Image.H>

#include "app/AppIconPixels.h"

namespace {

constexpr int kIconResource = 128;
constexpr int kSize = 32;
constexpr int kChannels = 4;

}  // namespace

const Fl_RGB_Image* LoadAppIcon(int resourceId)
{
    if (resourceId != kIconResource)
        return nullptr;
    static uint8_t pixels[kSize * kSize * kChannels];
    // The comma expression draws once, before icon is built. Fl_RGB_Image refers to the pixels
    // without copying them, so they are static too.
    static const bool drawn = (DrawAppIcon(pixels, kSize), true);
    static const Fl_RGB_Image icon(pixels, kSize, kSize, kChannels);
    return drawn ? &icon : nullptr;
}
