/*
 * Runs the demo under a host with a settable clock and checks how far and about which axes the two
 * cubes have turned, first within a tolerance and then against frames built with the same
 * rotations. Run(n) gives n - 1 steps of elapsed time, as the first frame comes at the start time.
 * The other tests start a second demo or click from inside a running frame, and look at the
 * picture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FrameRotation.h"
#include "DemoTest.h"
#include "FrameExpectations.h"
#include "GlTestContext.h"
#include "demo/HeadlessHost.h"
#include "ReferenceImage.h"
#include "math/ObjectFrame.h"
#include "app/SpinCubeDemo.h"
#include "app/TestGlDemo.h"
#include "demo/DemoLoop.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr float kTolerance = 1e-4f;
constexpr float kAngleTolerance = 2e-3f;  // degrees

constexpr const char* kInfoText =
    "Just a couple of spinning cubes, to demonstrate the ability to track the orientations and position of "
    "multiple objects";

using SpinCubeDemoTest = CDemoTest<CSpinCubeDemo, kWidth, kHeight>;

void ExpectVector(const CVector& actual, const CVector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

TEST_F(SpinCubeDemoTest, ShowsItsDescriptionAndLeavesTestGlAlone)
{
    Run(2);
    EXPECT_EQ(m_host.GetInfoText(), kInfoText);
    // The greeting belongs to the other demo and has to stay empty here.
    EXPECT_EQ(m_host.GetGreetingText(), "");
    EXPECT_TRUE(m_host.IsTestGlButtonEnabled());
    EXPECT_FALSE(m_host.IsStopButtonEnabled());
}

struct TimingCase {
    const char* name;
    // Clock value at the first frame. From 0xFFFFFFC0, 64 below the wrap, 100 ms leads to 36; the
    // unsigned difference is still 100, so the turn stays 10 degrees.
    uint32_t startTime;
    uint32_t frameTime;  // ms between frames
    // Frames run, including the first, which turns nothing: 6 frames of 20 ms give 5 * 20 = 100
    // ms, or 10 degrees at 0.1 degrees per ms.
    int frames;
    float degreesA;      // total turn of A; B turns -0.7 times as much
};

class SpinCubeTimingTest : public SpinCubeDemoTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SpinCubeTimingTest, CubesTurnByTheElapsedTimeAboutTheirOwnAxes)
{
    const TimingCase& c = GetParam();
    m_host.SetTime(c.startTime);
    m_host.SetFrameTime(c.frameTime);
    Run(c.frames);

    const CFrameRotation a = RotationOfFrame(m_demo.GetFrameA());
    const CFrameRotation b = RotationOfFrame(m_demo.GetFrameB());
    EXPECT_NEAR(a.degrees, c.degreesA, kAngleTolerance);
    // The measured angle carries no sign, so B's 0.7 is positive here and the opposite direction
    // is checked through the axes below.
    EXPECT_NEAR(b.degrees, 0.7f * c.degreesA, kAngleTolerance);
    // Without a turn there is no axis to compare.
    if (c.degreesA > 0.0f) {
        // A about the vertical, B about the slanted axis (0.5, -1, 1) / 1.5 the other way.
        const CVector slanted(1.0f / 3.0f, -2.0f / 3.0f, 2.0f / 3.0f);
        const float aAlongVertical = a.axis.Dot(CVector(0, 1, 0));
        const float bAlongSlanted = b.axis.Dot(slanted);
        EXPECT_NEAR(std::fabs(aAlongVertical), 1.0f, kTolerance);
        EXPECT_NEAR(std::fabs(bAlongSlanted), 1.0f, kTolerance);
        // Each axis points along or against its reference line depending on the direction of the
        // turn. A negative product means that A and B turn opposite ways, whichever sign
        // convention the axes follow.
        EXPECT_LT(aAlongVertical * bAlongSlanted, 0.0f);
    }
    // Turning must leave the cubes where they were placed.
    ExpectVector(m_demo.GetFrameA().position, CVector(0, 3, 20));
    ExpectVector(m_demo.GetFrameB().position, CVector(-2, -3, 25));
}

// The first frame comes at the start time and turns nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpinCubeTimingTest,
    ::testing::Values(TimingCase{"OneFrameOf100Ms", 1000, 100, 2, 10.0f},
                      TimingCase{"FiveFramesOf20Ms", 1000, 20, 6, 10.0f},
                      TimingCase{"OneFrameOf250Ms", 1000, 250, 2, 25.0f},
                      TimingCase{"ClockWrapsAround", 0xFFFFFFC0u, 100, 2, 10.0f},
                      TimingCase{"NoTimePasses", 1000, 0, 5, 0.0f}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

// Frame times whose turns, rounded once to single precision, are the floats nearest to
// 0.1 and -0.07 degrees per millisecond (a product of two floats misses A's turn at 9
// and 13 ms and B's at 3 and 12 ms by one unit in the last place).
struct ExactTurnCase {
    // The turns are written as decimal literals, so each is rounded only once: 9 ms gives 0.9f and
    // not 9 * 0.1f, which is a different float.
    const char* name;
    uint32_t frameTime;
    float degreesA;
    float degreesB;
};

class SpinCubeExactTurnTest : public SpinCubeDemoTest, public ::testing::WithParamInterface<ExactTurnCase> {};

TEST_P(SpinCubeExactTurnTest, EachFrameTurnsByTheNearestFloatToRateTimesElapsed)
{
    const ExactTurnCase& c = GetParam();
    m_host.SetFrameTime(c.frameTime);
    Run(2);
    // The first frame comes at the start time and turns by zero degrees.
    CObjectFrame a = IdentityFrameAt(CVector(0, 3, 20));
    // The turn by zero is repeated as well, so that the expected frame goes through the same
    // sequence of rotations as the demo's.
    a.Rotate(0.0f, 0, 1, 0);
    a.Rotate(c.degreesA, 0, 1, 0);
    CObjectFrame b = IdentityFrameAt(CVector(-2, -3, 25));
    // B's rate is negative, so no elapsed time gives minus zero.
    b.Rotate(-0.0f, 0.5f, -1, 1);
    b.Rotate(c.degreesB, 0.5f, -1, 1);
    {
        // Names the cube in a failure message; the block ends the trace before the other cube is
        // compared.
        SCOPED_TRACE("A");
        ExpectSameAxes(m_demo.GetFrameA(), a);
    }
    {
        SCOPED_TRACE("B");
        ExpectSameAxes(m_demo.GetFrameB(), b);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpinCubeExactTurnTest,
    ::testing::Values(ExactTurnCase{"ThreeMs", 3, 0.3f, -0.21f}, ExactTurnCase{"NineMs", 9, 0.9f, -0.63f},
                      ExactTurnCase{"TwelveMs", 12, 1.2f, -0.84f}, ExactTurnCase{"ThirteenMs", 13, 1.3f, -0.91f}),
    [](const ::testing::TestParamInfo<ExactTurnCase>& info) { return std::string(info.param.name); });

TEST_F(SpinCubeDemoTest, PressingTestGlWhileSpinCubeRunsDoesNothing)
{
    CTestGlDemo testGl;
    // Starts the second demo from inside frame 0, as a button press during the loop would. The
    // inner call has to return without pumping frames of its own, or the count at the end would
    // not be 3.
    m_host.At(0, [&](CHeadlessHost& host) { RunDemoLoop(host, testGl); });
    Run(3);
    EXPECT_EQ(m_host.GetGreetingText(), "");
    EXPECT_TRUE(m_host.IsTestGlButtonEnabled());
    EXPECT_EQ(m_host.GetFramesPumped(), 3);
}

TEST_F(SpinCubeDemoTest, ClicksStayPendingForTheNextDemo)
{
    m_host.At(0, [&](CHeadlessHost& host) { host.ClickAt(10, 10); });
    Run(3);
    // This demo does not consume the click, so it is still there after the loop ends.
    EXPECT_TRUE(m_host.IsViewClicked());
}

TEST_F(SpinCubeDemoTest, BothCubesAreDrawnOnGrey)
{
    m_host.SetFrameTime(0);
    Run(1);
    // Unturned, each cube shows its textured face (drawn white) to the viewer.
    const CVector centres[2] = {m_demo.GetFrameA().position, m_demo.GetFrameB().position};
    // The cubes' positions are projected from a viewer at the origin with unturned axes.
    const CObjectFrame viewer = IdentityFrameAt(CVector(0, 0, 0));
    for (const CVector& centre : centres) {
        int x = 0;
        int y = 0;
        ASSERT_TRUE(m_gl.WorldToPixel(viewer, centre, x, y));
        const CGlTestContext::Pixel pixel = m_gl.ReadPixel(x, y);
        EXPECT_FALSE(pixel.r == 128 && pixel.g == 128 && pixel.b == 128) << x << "," << y;
    }
    // A corner outside both cubes has to keep the background grey.
    const CGlTestContext::Pixel corner = m_gl.ReadPixel(0, 0);
    EXPECT_EQ(corner.r, 128);
    EXPECT_EQ(corner.g, 128);
    EXPECT_EQ(corner.b, 128);
}

TEST_F(SpinCubeDemoTest, FrameAfterOneSecondMatchesTheReference)
{
    m_host.SetFrameTime(100);
    // Ten steps of 100 ms, after which A has turned by 100 degrees and B by -70.
    Run(11);
    EXPECT_TRUE(CReferenceImage::MatchesReference("spin_cube_demo", kWidth, kHeight));
}

} // namespace
