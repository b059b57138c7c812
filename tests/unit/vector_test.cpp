#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "math/Vector.h"

// Records hold whole vectors and delete through them; the destructor stays virtual even
// though every operation is defined inline.
static_assert(std::has_virtual_destructor_v<CVector>);

namespace {

// 1 + 2^-12: its square, 1 + 2^-11 + 2^-24, needs more bits than a float holds.
constexpr float kJustAboveOne = 0x1.001p+0f;

void ExpectSame(const CVector& actual, const CVector& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

struct NormalizeCase {
    const char* name;
    CVector input;
    bool normalized;
    CVector expected;  // bit-exact
};

class NormalizeTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeTest, RoundsTheSquaredLengthAndTheInverseLengthOnce)
{
    const NormalizeCase& c = GetParam();
    CVector v = c.input;
    EXPECT_EQ(v.Normalize(), c.normalized);
    ExpectSame(v, c.expected);
}

// The expected bits come from exact arithmetic: s = x*x + y*y + z*z rounded to single
// precision, k = 1 / sqrt(s) rounded to single precision, each component times k.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeTest,
    ::testing::Values(
        NormalizeCase{"zero", CVector(0, 0, 0), false, CVector(0, 0, 0)},
        NormalizeCase{"threeFour", CVector(3, 4, 0), true, CVector(0x1.333334p-1f, 0x1.99999ap-1f, 0)},
        // s = 6 is exact; a float square root divided in float gives 0x1.a20bd6p-2 instead.
        NormalizeCase{"inverseLengthRoundedOnce", CVector(1, 1, 2), true,
                      CVector(0x1.a20bd8p-2f, 0x1.a20bd8p-2f, 0x1.a20bd8p-1f)},
        // Summing the rounded squares gives s = 0x1.428f5cp+0 instead of 0x1.428f5ep+0.
        NormalizeCase{"squaredLengthRoundedOnce", CVector(0.1f, 0.2f, 1.1f), true,
                      CVector(0x1.6ce692p-4f, 0x1.6ce692p-3f, 0x1.f5bd08p-1f)},
        // The squared length must be a normal float: 2^126 and 2^-126 are the largest and
        // the smallest power of two that are; beyond them the result would be (0, 0, 0)
        // (an infinite square) or a vector short of unit length (a subnormal square).
        NormalizeCase{"largestNormalSquare", CVector(0x1p63f, 0, 0), true, CVector(1, 0, 0)},
        NormalizeCase{"squareOverflows", CVector(0x1p64f, 0, 0), false, CVector(0x1p64f, 0, 0)},
        NormalizeCase{"squareOverflowsFromTwoComponents", CVector(0, 0x1.8p63f, 0x1.8p63f), false,
                      CVector(0, 0x1.8p63f, 0x1.8p63f)},
        NormalizeCase{"smallestNormalSquare", CVector(0, 0x1p-63f, 0), true, CVector(0, 1, 0)},
        NormalizeCase{"squareIsSubnormal", CVector(0, 0, 0x1p-64f), false, CVector(0, 0, 0x1p-64f)},
        NormalizeCase{"squareUnderflowsToZero", CVector(1e-30f, 1e-30f, 0), false, CVector(1e-30f, 1e-30f, 0)},
        NormalizeCase{"infiniteComponent", CVector(INFINITY, 0, 0), false, CVector(INFINITY, 0, 0)}),
    [](const ::testing::TestParamInfo<NormalizeCase>& info) { return std::string(info.param.name); });

TEST(VectorTest, NormalizeOfNotANumberLeavesTheComponents)
{
    CVector v(NAN, 1, 0);
    EXPECT_FALSE(v.Normalize());
    EXPECT_TRUE(std::isnan(v.x));
    EXPECT_EQ(v.y, 1.0f);
}

struct CrossCase {
    const char* name;
    CVector a;
    CVector b;
    CVector expected;  // bit-exact
};

class CrossTest : public ::testing::TestWithParam<CrossCase> {};

TEST_P(CrossTest, IsRightHandedWithEachComponentRoundedOnce)
{
    const CrossCase& c = GetParam();
    ExpectSame(c.a.Cross(c.b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossTest,
    ::testing::Values(CrossCase{"xy", CVector(1, 0, 0), CVector(0, 1, 0), CVector(0, 0, 1)},
                      CrossCase{"yx", CVector(0, 1, 0), CVector(1, 0, 0), CVector(0, 0, -1)},
                      CrossCase{"yz", CVector(0, 1, 0), CVector(0, 0, 1), CVector(1, 0, 0)},
                      // x = (1 + 2^-12)^2 - 1 = 2^-11 + 2^-24 exactly; rounding the square
                      // first would leave 2^-11.
                      CrossCase{"exactProducts", CVector(0, kJustAboveOne, 1), CVector(0, 1, kJustAboveOne),
                                CVector(0x1.0008p-11f, 0, 0)}),
    [](const ::testing::TestParamInfo<CrossCase>& info) { return std::string(info.param.name); });

TEST(VectorTest, DotSumsTheZAndYProductsFirst)
{
    // (-1e8 + 1e8) + 1 = 1, whereas starting with the x product loses the 1.
    EXPECT_EQ(CVector(1, 1, 1).Dot(CVector(1, 1e8f, -1e8f)), 1.0f);
    EXPECT_EQ(CVector(1, 1e8f, -1e8f).Dot(CVector(1, 1, 1)), 1.0f);
}

TEST(VectorTest, LengthSquaredIsTheSquaredLengthSummedFromX)
{
    EXPECT_EQ(CVector(1, 2, 2).LengthSquared(), 9.0f);
    // (1 + 2^24) rounds to 2^24 and the last 1 is lost again; x*x + z*z first would give 2^24 + 2.
    EXPECT_EQ(CVector(1, 4096, 1).LengthSquared(), 16777216.0f);
}

TEST(VectorTest, ArithmeticReturnsNewVectorsAndLeavesTheOperands)
{
    const CVector a(1, 2, 3);
    const CVector b(0.5f, -4, 8);
    ExpectSame(a.Subtract(a), CVector(0, 0, 0));
    ExpectSame(a.Subtract(b), CVector(0.5f, 6, -5));
    ExpectSame(a.Add(b), CVector(1.5f, -2, 11));
    ExpectSame(a.Scale(-2), CVector(-2, -4, -6));
    ExpectSame(MakeVector(7, 8, 9), CVector(7, 8, 9));
    ExpectSame(a, CVector(1, 2, 3));
    ExpectSame(b, CVector(0.5f, -4, 8));
    CVector c(0, 0, 0);
    ExpectSame(c.CopyFrom(b), b);
}

} // namespace
