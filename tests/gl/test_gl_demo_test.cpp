#include <gtest/gtest.h>

#include <cmath>

#include "FrameRotation.h"
#include "DemoTest.h"
#include "FrameExpectations.h"
#include "GlTestContext.h"
#include "demo/HeadlessHost.h"
#include "ReferenceImage.h"
#include "math/ObjectFrame.h"
#include "app/TestGlDemo.h"
#include "demo/DemoLoop.h"
#include "TestDemoMeshes.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr float kTolerance = 1e-4f;
constexpr float kAngleTolerance = 1e-3f;  // degrees
constexpr float kStep = 0.015f;           // the spin's degrees per frame

using TestGlDemoTest = CDemoTest<CTestGlDemo, kWidth, kHeight>;

void ExpectVector(const CVector& actual, const CVector& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool IsBlack(const CGlTestContext::Pixel& pixel)
{
    return pixel.r == 0 && pixel.g == 0 && pixel.b == 0;
}

TEST_F(TestGlDemoTest, GreetsDisablesItsButtonWhileRunningAndEnablesItAfterwards)
{
    bool testGlEnabledDuringRun = true;
    bool stopEnabledDuringRun = false;
    m_host.At(0, [&](CHeadlessHost& host) {
        testGlEnabledDuringRun = host.IsTestGlButtonEnabled();
        stopEnabledDuringRun = host.IsStopButtonEnabled();
    });
    Run(2);
    EXPECT_EQ(m_host.GetGreetingText(), "Hello there");
    EXPECT_EQ(m_host.GetInfoText(), "");
    EXPECT_FALSE(testGlEnabledDuringRun);
    EXPECT_TRUE(stopEnabledDuringRun);
    EXPECT_TRUE(m_host.IsTestGlButtonEnabled());
    EXPECT_FALSE(m_host.IsStopButtonEnabled());
    EXPECT_TRUE(m_host.IsStopped());
}

// A click into the idle view, before any demo has set a projection, and then "Test GL":
// the cube moves 10 units along the view direction, in front of the camera, and is seen.
TEST(TestGlDemoClickTest, ClickBeforeAnyProjectionKeepsTheCubeInFront)
{
    CGlTestContext gl(kWidth, kHeight);
    CHeadlessHost host(&gl.Active(), TestDemoMeshes());
    host.ClickAt(10, 100);
    CTestGlDemo demo;
    host.StopAfterFrames(1);
    RunDemoLoop(host, demo);
    ExpectVector(demo.GetModelPosition(), CVector(0, 0, 10));
    EXPECT_FALSE(IsBlack(gl.ReadPixel(kWidth / 2, kHeight / 2)));
}

TEST_F(TestGlDemoTest, SpinStepsBackByAFixedAngleEveryFrameWithinAFullTurn)
{
    Run(4);
    EXPECT_NEAR(m_demo.GetAngle(), 360.0f - 4 * kStep, kAngleTolerance);
    EXPECT_NEAR(m_demo.GetStep(), kStep, 1e-7f);
    ExpectVector(m_demo.GetModelPosition(), CVector(0, 0, 10));
}

TEST_F(TestGlDemoTest, ClickReversesTheSpinAndMovesTheCubeAlongTheClickedRay)
{
    constexpr int kClickX = 40;
    constexpr int kClickY = 30;  // from the top
    m_host.At(0, [&](CHeadlessHost& host) { host.ClickAt(kClickX, kClickY); });
    Run(3);

    EXPECT_FALSE(m_host.IsViewClicked());
    EXPECT_NEAR(m_demo.GetStep(), -kStep, 1e-7f);
    // Frame 1 and 2 step back, frame 3 forward again.
    EXPECT_NEAR(m_demo.GetAngle(), 360.0f - kStep, kAngleTolerance);
    const CVector& eye = m_host.GetClickEye();
    const CVector& direction = m_host.GetClickDirection();
    ExpectVector(eye, CVector(0, 0, 0));
    ExpectVector(m_demo.GetModelPosition(), eye.Add(direction.Scale(10.0f)));
    EXPECT_GT(std::fabs(direction.x), 0.1f);

    // The last frame shows the cube under the clicked pixel and nothing at the centre.
    EXPECT_FALSE(IsBlack(m_gl.ReadPixel(kClickX, kHeight - 1 - kClickY)));
    EXPECT_TRUE(IsBlack(m_gl.ReadPixel(kWidth / 2, kHeight / 2)));
}

TEST_F(TestGlDemoTest, TwoClicksRestoreTheSpinDirectionAndMoveTheCubeEachTime)
{
    CVector firstPosition(0, 0, 0);
    m_host.At(0, [&](CHeadlessHost& host) { host.ClickAt(30, 40); });
    m_host.At(1, [&](CHeadlessHost&) { firstPosition = m_demo.GetModelPosition(); });
    m_host.At(2, [&](CHeadlessHost& host) { host.ClickAt(120, 90); });
    Run(4);
    EXPECT_NEAR(m_demo.GetStep(), kStep, 1e-7f);
    EXPECT_GT(std::fabs(firstPosition.x - m_demo.GetModelPosition().x), 1.0f);
    ExpectVector(m_demo.GetModelPosition(), m_host.GetClickDirection().Scale(10.0f));
    // A click is seen after the frame's spin step: back, back, forward, forward.
    EXPECT_NEAR(m_demo.GetAngle(), 360.0f, kAngleTolerance);
}

struct ManeuverCase {
    const char* name;
    bool maneuver;
    int dx;
    int dy;
    float degrees;
    CVector axis;  // world axis of the turn, up to its sign
};

class TestGlManeuverTest : public TestGlDemoTest, public ::testing::WithParamInterface<ManeuverCase> {};

TEST_P(TestGlManeuverTest, CursorDeltaTurnsTheCameraByAFifthOfADegreePerPixel)
{
    const ManeuverCase& c = GetParam();
    m_host.SetManeuver(c.maneuver);
    m_host.SetCursorDelta(c.dx, c.dy);
    Run(3);
    const CFrameRotation turn = RotationOfFrame(m_demo.GetCamera());
    EXPECT_NEAR(turn.degrees, c.degrees, kAngleTolerance);
    if (c.degrees > 0.0f) {
        EXPECT_NEAR(std::fabs(turn.axis.Dot(c.axis)), 1.0f, kTolerance);
    }
    ExpectVector(m_demo.GetCamera().position, CVector(0, 0, 0));
    // The delta was applied once: the reference moved by it and the next frames saw none.
    EXPECT_EQ(m_host.GetCursorReferenceX(), c.maneuver ? c.dx : 0);
    EXPECT_EQ(m_host.GetCursorReferenceY(), c.maneuver ? c.dy : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TestGlManeuverTest,
    ::testing::Values(ManeuverCase{"TenPixelsRight", true, 10, 0, 2.0f, CVector(0, 1, 0)},
                      ManeuverCase{"TenPixelsLeft", true, -10, 0, 2.0f, CVector(0, 1, 0)},
                      ManeuverCase{"TenPixelsDown", true, 0, 10, 2.0f, CVector(1, 0, 0)},
                      ManeuverCase{"FortyFivePixelsUp", true, 0, -45, 9.0f, CVector(1, 0, 0)},
                      ManeuverCase{"ManeuverOff", false, 10, 10, 0.0f, CVector(0, 0, 0)}),
    [](const ::testing::TestParamInfo<ManeuverCase>& info) { return std::string(info.param.name); });

// Pixel counts whose turn, rounded once to single precision, is the float nearest to
// a fifth of a degree per pixel (a product of two floats lands one unit above it).
struct ExactTurnCase {
    const char* name;
    int dx;
    int dy;
    float yaw;    // degrees about (0, 1, 0)
    float pitch;  // degrees about (1, 0, 0): up is positive
};

class TestGlExactTurnTest : public TestGlDemoTest, public ::testing::WithParamInterface<ExactTurnCase> {};

TEST_P(TestGlExactTurnTest, CameraTurnsByTheNearestFloatToAFifthOfADegreePerPixel)
{
    const ExactTurnCase& c = GetParam();
    m_host.SetManeuver(true);
    m_host.SetCursorDelta(c.dx, c.dy);
    Run(1);
    CObjectFrame expected = IdentityFrameAt(CVector(0, 0, 0));
    expected.Rotate(c.yaw, 0, 1, 0);
    expected.Rotate(c.pitch, 1, 0, 0);
    ExpectSameAxes(m_demo.GetCamera(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TestGlExactTurnTest,
    ::testing::Values(ExactTurnCase{"NineRight", 9, 0, 1.8f, 0.0f},
                      ExactTurnCase{"ThirteenDown", 0, 13, 0.0f, -2.6f},
                      ExactTurnCase{"FortyTwoLeftEighteenUp", -42, -18, -8.4f, 3.6f}),
    [](const ::testing::TestParamInfo<ExactTurnCase>& info) { return std::string(info.param.name); });

TEST_F(TestGlDemoTest, RightAndLeftTurnTheOppositeWays)
{
    m_host.SetManeuver(true);
    m_host.SetCursorDelta(10, 0);
    Run(1);
    const CFrameRotation right = RotationOfFrame(m_demo.GetCamera());

    CTestGlDemo other;
    CHeadlessHost host(&m_gl.Active(), TestDemoMeshes());
    host.SetManeuver(true);
    host.SetCursorDelta(-10, 0);
    host.StopAfterFrames(1);
    RunDemoLoop(host, other);
    const CFrameRotation left = RotationOfFrame(other.GetCamera());
    EXPECT_NEAR(right.axis.Dot(left.axis), -1.0f, kTolerance);
}

TEST_F(TestGlDemoTest, ClicksAreMeasuredWithoutTheCameraTurn)
{
    constexpr int kClickX = 50;
    constexpr int kClickY = 70;
    m_host.SetManeuver(true);
    m_host.SetCursorDelta(100, 0);  // 20 degrees
    m_host.At(1, [&](CHeadlessHost& host) { host.ClickAt(kClickX, kClickY); });
    Run(3);
    ASSERT_NEAR(RotationOfFrame(m_demo.GetCamera()).degrees, 20.0f, kAngleTolerance);

    // The same pixel seen from the unturned camera at the origin.
    m_gl.SetCamera(IdentityFrameAt(CVector(0, 0, 0)), 45.0f);
    const CVector unturned = m_gl.Active().ScreenToWorldDirection(kClickX, kClickY);
    ExpectVector(m_host.GetClickDirection(), unturned);
    ExpectVector(m_demo.GetModelPosition(), unturned.Scale(10.0f));
}

TEST_F(TestGlDemoTest, FrameAfterAClickMatchesTheReference)
{
    m_host.At(0, [&](CHeadlessHost& host) { host.ClickAt(50, 40); });
    Run(40);
    EXPECT_TRUE(CReferenceImage::MatchesReference("test_gl_demo", kWidth, kHeight));
}

} // namespace
