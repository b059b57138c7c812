// Feeds arbitrary bytes to the BMP reader. Whatever it accepts must have sizes within the
// reader's limits and a complete texel buffer; a rejection must leave the sizes alone.
// Crashes, aborts and sanitizer reports are the findings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "texture/BmpReader.h"

namespace {

bool SizeAccepted(int size) { return size > 0 && size <= CBmpReader::kMaxDimension; }

void CheckDecode(const uint8_t* data, size_t size, bool alphaFromBlue)
{
    constexpr int kUntouched = -1;
    int width = kUntouched;
    int height = kUntouched;
    const std::unique_ptr<uint8_t[]> texels = CBmpReader(data, size).Decode(alphaFromBlue, width, height);
    if (!texels) {
        if (width != kUntouched || height != kUntouched)
            std::abort();
        return;
    }
    if (!SizeAccepted(width) || !SizeAccepted(height))
        std::abort();
    // The last texel: reading it shows a short buffer under AddressSanitizer.
    const uint8_t* last = &texels[(static_cast<size_t>(width) * static_cast<size_t>(height) - 1) * 4];
    if (last[3] != (alphaFromBlue ? last[2] : 255))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckDecode(data, size, false);
    CheckDecode(data, size, true);
    return 0;
}
