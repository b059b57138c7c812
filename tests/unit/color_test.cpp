/*
 * Pins down the rounding and limits of colour arithmetic. Tables of named cases drive Modulate,
 * Screen and Scaled through one exact comparison of the three channels, and a loop over all pairs
 * of byte values checks the bounds of Screen. A change from truncating to rounding would fail
 * several cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "math/Color.h"

namespace {

enum class Operation { Modulate, Screen };

struct CombineCase {
    const char* name;
    Operation operation;
    CColor a;
    CColor b;
    CColor expected;
};

class CombineTest : public ::testing::TestWithParam<CombineCase> {};

void ExpectColor(const CColor& actual, const CColor& expected)
{
    EXPECT_EQ(actual.r, expected.r);
    EXPECT_EQ(actual.g, expected.g);
    EXPECT_EQ(actual.b, expected.b);
}

TEST_P(CombineTest, GivesTheExactBytes)
{
    const CombineCase& c = GetParam();
    const CColor before = c.a;
    const CColor result = c.operation == Operation::Modulate ? c.a.Modulate(c.b) : c.a.Screen(c.b);
    ExpectColor(result, c.expected);
    // The left operand must keep its value, since the result is returned separately.
    ExpectColor(c.a, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CombineTest,
    ::testing::Values(
        CombineCase{"modulateWhite", Operation::Modulate, CColor(10, 20, 30), CColor(), CColor(10, 20, 30)},
        CombineCase{"modulateOfWhite", Operation::Modulate, CColor(), CColor(10, 20, 30), CColor(10, 20, 30)},
        CombineCase{"modulateTruncates", Operation::Modulate, CColor(100, 100, 100), CColor(254, 255, 255),
                    CColor(99, 100, 100)},
        CombineCase{"modulateHalf", Operation::Modulate, CColor(200, 200, 200), CColor(128, 0, 255),
                    CColor(100, 0, 200)},
        CombineCase{"screenOfBlack", Operation::Screen, CColor(0, 0, 0), CColor(10, 20, 30), CColor(10, 20, 30)},
        CombineCase{"screenWithBlack", Operation::Screen, CColor(10, 20, 30), CColor(0, 0, 0), CColor(10, 20, 30)},
        CombineCase{"screenGray", Operation::Screen, CColor(128, 128, 128), CColor(128, 128, 128),
                    CColor(191, 191, 191)},
        CombineCase{"screenWithWhite", Operation::Screen, CColor(1, 100, 254), CColor(), CColor()}),
    [](const ::testing::TestParamInfo<CombineCase>& info) { return std::string(info.param.name); });

struct ScaledCase {
    const char* name;
    CColor colour;
    float factor;
    CColor expected;
};

class ScaledTest : public ::testing::TestWithParam<ScaledCase> {};

TEST_P(ScaledTest, TruncatesAndClamps)
{
    const ScaledCase& c = GetParam();
    ExpectColor(c.colour.Scaled(c.factor), c.expected);
}

// Halving 255, 3 and 1 gives 127.5, 1.5 and 0.5, stored as 127, 1 and 0. Products beyond the byte
// range clamp to 0 or 255. Zero times infinity is not a number, and that has to become 0, as the
// notANumber case also demands.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledTest,
    ::testing::Values(ScaledCase{"double", CColor(100, 200, 0), 2.0f, CColor(200, 255, 0)},
                      ScaledCase{"negative", CColor(100, 200, 0), -1.0f, CColor(0, 0, 0)},
                      ScaledCase{"half", CColor(255, 3, 1), 0.5f, CColor(127, 1, 0)},
                      ScaledCase{"one", CColor(12, 34, 56), 1.0f, CColor(12, 34, 56)},
                      ScaledCase{"huge", CColor(1, 0, 255), 1e30f, CColor(255, 0, 255)},
                      ScaledCase{"infinite", CColor(1, 0, 255), INFINITY, CColor(255, 0, 255)},
                      ScaledCase{"notANumber", CColor(1, 2, 3), NAN, CColor(0, 0, 0)}),
    [](const ::testing::TestParamInfo<ScaledCase>& info) { return std::string(info.param.name); });

TEST(ColorTest, DefaultIsWhiteAndSetOverwrites)
{
    CColor c;
    ExpectColor(c, CColor(255, 255, 255));
    c.Set(1, 2, 3);
    ExpectColor(c, CColor(1, 2, 3));
}

TEST(ColorTest, ScreenNeverFallsBelowEitherOperandNorExceedsWhite)
{
    for (int a = 0; a < 256; ++a) {
        for (int o = 0; o < 256; ++o) {
            const int v = CColor(a, 0, 0).Screen(CColor(o, 0, 0)).r;
            ASSERT_GE(v, a) << a << " screen " << o;
            // Truncation may cost the second operand one step, so the result can be o - 1, while
            // the first operand is a strict lower bound.
            ASSERT_GE(v, o - 1) << a << " screen " << o;
        }
        // Screening with white has to give full white whatever the other operand is.
        ASSERT_EQ(CColor(a, a, a).Screen(CColor()).r, 255) << a;
    }
}

} // namespace
