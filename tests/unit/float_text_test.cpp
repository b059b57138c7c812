/*
 * Holds FloatText's reading and writing through the C library to two standards. Reading must agree
 * with std::from_chars on value, end position and error, and written text must read back as the
 * same float, bit for bit.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "io/FloatText.h"

namespace {

// Texts the map readers meet, good and bad: the C library's form must read each as the
// C++ library's from_chars does (value, where it stops, the error).
const char* const kTexts[] = {
    "0", "-0", "1", "-2.5", "15", "0.1", ".5", "5.", "1e3", "1E-3", "-7.25e+2", "3.4028235e38",
    "1.17549435e-38", "1e-40", "123456789", "0.000001", "1e", "1e+", "2x", "1.5.5", "12abc",
    "inf", "-INF", "infinity", "nan", "1e39", "-1e39", "1e-50", "0x10", "-0x1p3", "0X", "-",
    ".", "e5", "+1", " 1", "", "abc",
};

TEST(FloatTextTest, ReadingThroughTheCLibraryAgreesWithFromChars)
{
    for (const char* text : kTexts) {
        SCOPED_TRACE(std::string("text \"") + text + "\"");
        const char* last = text + std::strlen(text);
        // No text in the table means -99, so a reader that reports success without storing a value
        // is caught.
        float expected = -99.0f;
        float actual = -99.0f;
        const std::from_chars_result want = std::from_chars(text, last, expected, std::chars_format::general);
        const std::from_chars_result got = FloatText::ReadThroughC(text, last, actual);
        EXPECT_EQ(got.ec, want.ec);
        if (want.ec == std::errc::invalid_argument)
            continue;   // where it stops is not defined then
        EXPECT_EQ(got.ptr - text, want.ptr - text);
        // Texts out of range, such as 1e39, must agree on the error and the end position, but
        // their value is not compared.
        if (want.ec != std::errc())
            continue;
        // NaNs can differ in their bits, so they are only tested for being NaN. The others are
        // compared bytewise because == would take -0 for 0.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(actual));
        else
            EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(float)), 0) << actual << " vs " << expected;
    }
}

TEST(FloatTextTest, TextWrittenThroughTheCLibraryReadsBackAsTheSameFloat)
{
    // Includes both zeros, the extremes of the normal range and the smallest subnormal, where too
    // few digits or a lost sign would show.
    const float values[] = {0.0f, -0.0f, 1.0f, -2.5f, 0.1f, 1.0f / 3.0f, 123456.789f, 1e-7f,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::max()};
    for (float value : values) {
        std::string text;
        FloatText::AppendThroughC(text, value);
        float back = -99.0f;
        const std::from_chars_result result = FloatText::ReadThroughC(text.data(), text.data() + text.size(), back);
        SCOPED_TRACE(text);
        EXPECT_EQ(result.ec, std::errc());
        // The reader must use up the whole text, with no characters left over.
        EXPECT_EQ(result.ptr, text.data() + text.size());
        EXPECT_EQ(std::memcmp(&back, &value, sizeof(float)), 0);
    }
}

}  // namespace
