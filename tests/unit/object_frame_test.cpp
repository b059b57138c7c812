/*
 * Checks how a CObjectFrame turns in place, expresses another frame in its own axes and mirrors
 * itself in a plane. Each test builds its frames with IdentityFrameAt, applies the operation and
 * compares axes and position with known vectors. Case structs carry inputs and expected results
 * into the parameterised bodies, and the INSTANTIATE blocks hold the numbers. Two helpers do the
 * comparing: one with a tolerance where rounding is expected, one exact where the result must be
 * untouched or correctly rounded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "math/ObjectFrame.h"

namespace {

// cos 90 degrees in single precision is about -4.4e-8, not 0; repeated turns add a few ulps.
constexpr float kRoundingTolerance = 1e-6f;

// A failure inside a helper is reported at the helper's own line, so the label in what is what
// tells the caller's checks apart. The checks are non-fatal, so one run shows all wrong
// components. A NaN component fails, because its difference is never within the tolerance.
void ExpectNear(const CVector& actual, const CVector& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Exact float equality with no tolerance. It still treats -0 and 0 as equal, which matters where
// negating or multiplying a zero component may leave a minus sign. NaN fails, since it equals
// nothing.
void ExpectSame(const CVector& actual, const CVector& expected, const char* what)
{
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
}

struct RotateCase {
    // Becomes the test name suffix through the generator lambda. GoogleTest accepts only letters,
    // digits and underscores there and needs unique names within a suite, hence zMinus90 rather
    // than a minus sign.
    const char* name;
    float degrees;
    CVector axis;
    CVector axis0;
    CVector axis1;
    CVector axis2;
};

class RotateTest : public ::testing::TestWithParam<RotateCase> {};

TEST_P(RotateTest, TurnsTheAxesClockwiseSeenFromTheTip)
{
    const RotateCase& c = GetParam();
    // The position is off the origin so that a turn wrongly applied to it would show: z90 would
    // move (1, 2, 3) to (2, -1, 3).
    CObjectFrame f = IdentityFrameAt(CVector(1, 2, 3));
    f.Rotate(c.degrees, c.axis.x, c.axis.y, c.axis.z);
    ExpectNear(f.axis0, c.axis0, kRoundingTolerance, "axis0");
    ExpectNear(f.axis1, c.axis1, kRoundingTolerance, "axis1");
    ExpectNear(f.axis2, c.axis2, kRoundingTolerance, "axis2");
    ExpectSame(f.position, CVector(1, 2, 3), "position");

    // The vector overload must match the three-float overload exactly, so both have to go through
    // the same arithmetic, not merely agree within the tolerance.
    CObjectFrame g = IdentityFrameAt(CVector(1, 2, 3));
    g.Rotate(c.degrees, c.axis);
    ExpectSame(g.axis0, f.axis0, "vector form axis0");
    ExpectSame(g.axis1, f.axis1, "vector form axis1");
    ExpectSame(g.axis2, f.axis2, "vector form axis2");
}

// zLong90 expects the same result as z90, so the axis length must not affect the turn. diagonal120
// cycles the world axes: x goes to z, y to x and z to y. z360 needs the tolerance because 360
// degrees in single-precision radians is not exactly a full turn, leaving a sine of about 1.7e-7.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotateTest,
    ::testing::Values(
        RotateCase{"z90", 90, CVector(0, 0, 1), CVector(0, -1, 0), CVector(1, 0, 0), CVector(0, 0, 1)},
        RotateCase{"zLong90", 90, CVector(0, 0, 5), CVector(0, -1, 0), CVector(1, 0, 0), CVector(0, 0, 1)},
        RotateCase{"x90", 90, CVector(1, 0, 0), CVector(1, 0, 0), CVector(0, 0, -1), CVector(0, 1, 0)},
        RotateCase{"y90", 90, CVector(0, 1, 0), CVector(0, 0, 1), CVector(0, 1, 0), CVector(-1, 0, 0)},
        RotateCase{"zMinus90", -90, CVector(0, 0, 1), CVector(0, 1, 0), CVector(-1, 0, 0), CVector(0, 0, 1)},
        RotateCase{"z360", 360, CVector(0, 0, 1), CVector(1, 0, 0), CVector(0, 1, 0), CVector(0, 0, 1)},
        RotateCase{"diagonal120", 120, CVector(1, 1, 1), CVector(0, 0, 1), CVector(1, 0, 0), CVector(0, 1, 0)}),
    [](const ::testing::TestParamInfo<RotateCase>& info) { return std::string(info.param.name); });

struct CoefficientCase {
    const char* name;
    float degrees;
    CVector axis;
    CVector rows[3];  // bit-exact
};

class RotateCoefficientTest : public ::testing::TestWithParam<CoefficientCase> {};

// On the world axes each turned axis is one row of the coefficients. The expected bits
// come from exact arithmetic: the angle in radians rounded to single precision, its
// cosine and sine unrounded, each coefficient rounded once.
TEST_P(RotateCoefficientTest, EachCoefficientIsRoundedOnce)
{
    const CoefficientCase& c = GetParam();
    CObjectFrame f = IdentityFrameAt(CVector(0, 0, 0));
    f.Rotate(c.degrees, c.axis);
    ExpectSame(f.axis0, c.rows[0], "axis0");
    ExpectSame(f.axis1, c.rows[1], "axis1");
    ExpectSame(f.axis2, c.rows[2], "axis2");
}

// The unequal components of (1, 2, 3) expose swapped coefficients. On the diagonal the rows are
// cyclic shifts of one another: the main term is cos 10 + (1 - cos 10) / 3, about 0.98987, and the
// others are (1 - cos 10) / 3 minus or plus sin 10 / sqrt(3), about -0.09519 and 0.10532.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotateCoefficientTest,
    ::testing::Values(
        CoefficientCase{"deg33about123",
                        33,
                        CVector(1, 2, 3),
                        {CVector(0x1.b34ca4p-1f, -0x1.a7901ap-2f, 0x1.4d8250p-2f),
                         CVector(0x1.d6c366p-2f, 0x1.c4ffe0p-1f, -0x1.3903e2p-4f),
                         CVector(-0x1.06b55cp-2f, 0x1.b7b5bap-3f, 0x1.e27ff0p-1f)}},
        CoefficientCase{"deg10aboutDiagonal",
                        10,
                        CVector(1, 1, 1),
                        {CVector(0x1.fad07cp-1f, -0x1.85e7c4p-4f, 0x1.af63ecp-4f),
                         CVector(0x1.af63ecp-4f, 0x1.fad07cp-1f, -0x1.85e7c4p-4f),
                         CVector(-0x1.85e7c4p-4f, 0x1.af63ecp-4f, 0x1.fad07cp-1f)}}),
    [](const ::testing::TestParamInfo<CoefficientCase>& info) { return std::string(info.param.name); });

TEST(ObjectFrameTest, RotateAboutAZeroOrInvalidAxisChangesNothing)
{
    const CVector axes[] = {CVector(0, 0, 0), CVector(NAN, 0, 0)};
    for (const CVector& axis : axes) {
        CObjectFrame f = IdentityFrameAt(CVector(1, 2, 3));
        // This axis0 is not perpendicular to axis1, so resetting the frame to identity or
        // re-orthogonalising it would change a value and fail the exact checks.
        f.axis0 = CVector(0.6f, 0.8f, 0);
        f.Rotate(45, axis);
        ExpectSame(f.axis0, CVector(0.6f, 0.8f, 0), "axis0");
        ExpectSame(f.axis1, CVector(0, 1, 0), "axis1");
        ExpectSame(f.axis2, CVector(0, 0, 1), "axis2");
    }
}

TEST(ObjectFrameTest, ToLocalOfAFrameWithItselfIsTheIdentityAtTheOrigin)
{
    CObjectFrame f = IdentityFrameAt(CVector(4, -5, 6));
    // Two turns about different axes leave no axis on a world direction, so the dot products carry
    // real rounding and the axes get a tolerance. The position stays exact: subtracting it from
    // itself gives zero, and zero times any finite axis is zero.
    f.Rotate(33, 1, 2, 3);
    f.Rotate(-71, 0, 1, 0);
    const CObjectFrame local = f.ToLocal(f);
    ExpectNear(local.axis0, CVector(1, 0, 0), kRoundingTolerance, "axis0");
    ExpectNear(local.axis1, CVector(0, 1, 0), kRoundingTolerance, "axis1");
    ExpectNear(local.axis2, CVector(0, 0, 1), kRoundingTolerance, "axis2");
    ExpectSame(local.position, CVector(0, 0, 0), "position");
}

TEST(ObjectFrameTest, ToLocalExpressesTheOtherFrameInThisFramesAxes)
{
    CObjectFrame a = IdentityFrameAt(CVector(1, 0, 0));
    a.Rotate(90, 0, 0, 1);  // axis0 = (0, -1, 0), axis1 = (1, 0, 0)
    const CObjectFrame b = IdentityFrameAt(CVector(1, 2, 3));
    const CObjectFrame local = a.ToLocal(b);
    // The offset from a to b is (0, 2, 3). Its dot products with a's axes (0, -1, 0), (1, 0, 0)
    // and (0, 0, 1) give -2, 0 and 3.
    ExpectNear(local.position, CVector(-2, 0, 3), kRoundingTolerance, "position");
    ExpectNear(local.axis0, CVector(0, 1, 0), kRoundingTolerance, "axis0");
    ExpectNear(local.axis1, CVector(-1, 0, 0), kRoundingTolerance, "axis1");
}

struct ReflectCase {
    const char* name;
    CVector position;
    // Distance by which the mirror plane moves along its normal towards the side the position is
    // on.
    float offset;
    CVector expected;
};

class ReflectedTest : public ::testing::TestWithParam<ReflectCase> {};

TEST_P(ReflectedTest, MirrorsInThePlaneShiftedTowardsThePosition)
{
    const ReflectCase& c = GetParam();
    const CObjectFrame f = IdentityFrameAt(c.position);
    const CObjectFrame m = f.Reflected(CVector(0, 0, 0), CVector(0, 1, 0), c.offset);
    // Exact comparison works because these inputs and results are all representable in single
    // precision. For aboveOffset the plane moves to y = 0.5, the position is 1.5 above it, and the
    // image lands at 2 - 3 = -1.
    ExpectSame(m.position, c.expected, "position");
    ExpectSame(m.axis0, CVector(1, 0, 0), "axis0");
    ExpectSame(m.axis1, CVector(0, -1, 0), "axis1");
    ExpectSame(m.axis2, CVector(0, 0, 1), "axis2");
    ExpectSame(f.position, c.position, "original unchanged");
    ExpectSame(f.axis1, CVector(0, 1, 0), "original axis unchanged");
}

// onPlaneOffset fixes the tie: a position on the plane counts as being in front, so the plane
// moves to y = 0.5 and the image is at y = 1, not -1.
INSTANTIATE_TEST_SUITE_P(Cases, ReflectedTest,
                         ::testing::Values(ReflectCase{"aboveNoOffset", CVector(1, 2, 3), 0.0f, CVector(1, -2, 3)},
                                           ReflectCase{"aboveOffset", CVector(1, 2, 3), 0.5f, CVector(1, -1, 3)},
                                           ReflectCase{"belowNoOffset", CVector(1, -2, 3), 0.0f, CVector(1, 2, 3)},
                                           ReflectCase{"belowOffset", CVector(1, -2, 3), 0.5f, CVector(1, 1, 3)},
                                           ReflectCase{"onPlaneOffset", CVector(1, 0, 3), 0.5f, CVector(1, 1, 3)}),
                         [](const ::testing::TestParamInfo<ReflectCase>& info) { return std::string(info.param.name); });

// A tilted plane through a point off the origin, a turned frame on either side of it:
// the mirror image fixes the plane point, keeps the offset plane between the frame and its
// image, reverses the axes' normal components and keeps their in-plane ones.
struct TiltedReflectCase {
    const char* name;
    CVector position;
    float offset;
};

class TiltedReflectedTest : public ::testing::TestWithParam<TiltedReflectCase> {};

TEST_P(TiltedReflectedTest, MirrorsInAPlaneOffTheOrigin)
{
    const TiltedReflectCase& c = GetParam();
    const CVector planePoint(3, -2, 5);
    // Has unit length up to rounding, which the mirror formula p - 2 * d * n below relies on.
    const CVector n(0.6f, 0.0f, 0.8f);
    CObjectFrame f = IdentityFrameAt(c.position);
    f.Rotate(35, 1, 2, -1);
    const CObjectFrame m = f.Reflected(planePoint, n, c.offset);

    // Plain double-precision mirror in the plane moved by offset towards the position.
    const double a = double(c.position.Subtract(planePoint).Dot(n));
    // With frontOffset, a is 0.6 * 4 + 0.8 * 4 = 5.6 and shifted is 4.85. With behindOffset, a is
    // -6.4 and shifted is -5.65, so the offset shortens the distance on both sides.
    const double shifted = a >= 0 ? a - c.offset : a + c.offset;
    const CVector expectedPosition(float(c.position.x - 2 * shifted * n.x), float(c.position.y - 2 * shifted * n.y),
                                   float(c.position.z - 2 * shifted * n.z));
    // Looser than the axis tolerance because coordinates near 9 have a float spacing of about
    // 1e-6.
    ExpectNear(m.position, expectedPosition, 1e-5f, "position");
    const CVector* axes[3] = {&f.axis0, &f.axis1, &f.axis2};
    const CVector* mirrored[3] = {&m.axis0, &m.axis1, &m.axis2};
    for (int i = 0; i < 3; ++i) {
        // Axes are directions, so neither the plane point nor the offset enters their mirror.
        const double d = double(axes[i]->Dot(n));
        const CVector expected(float(axes[i]->x - 2 * d * n.x), float(axes[i]->y - 2 * d * n.y),
                               float(axes[i]->z - 2 * d * n.z));
        ExpectNear(*mirrored[i], expected, 1e-6f, "axis");
    }
    // The image lies as far beyond the shifted plane as the frame lies before it.
    const float imageDistance = m.position.Subtract(planePoint).Dot(n);
    // Follows from a - 2 * shifted: for frontOffset 1.5 - 5.6 = -4.1, for behindOffset -1.5 + 6.4
    // = 4.9.
    EXPECT_NEAR(imageDistance, a >= 0 ? 2 * c.offset - a : -2 * c.offset - a, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TiltedReflectedTest,
                         ::testing::Values(TiltedReflectCase{"frontNoOffset", CVector(7, 1, 9), 0.0f},
                                           TiltedReflectCase{"frontOffset", CVector(7, 1, 9), 0.75f},
                                           TiltedReflectCase{"behindOffset", CVector(-1, 4, 0), 0.75f},
                                           TiltedReflectCase{"originBehind", CVector(0, 0, 0), 0.25f}),
                         [](const ::testing::TestParamInfo<TiltedReflectCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
