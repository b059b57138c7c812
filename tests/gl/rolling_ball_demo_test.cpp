/*
 * Runs the rolling ball demo in a headless host and checks the balls' motion, their bounces and
 * the drawn pixels. Each test sets the host's frame time, or schedules work for given frames with
 * At, before calling Run, then reads the balls through the fixture. The first frame passes no
 * time, so Run(n) with frames of t ms gives (n - 1) * t ms of motion. Starting positions and
 * velocities are written out in the tests, so they must change together with the demo's.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FrameRotation.h"
#include "DemoTest.h"
#include "GlTestContext.h"
#include "demo/HeadlessHost.h"
#include "ReferenceImage.h"
#include "demo/DemoLoop.h"
#include "physics/RollingBallDemo.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr float kTolerance = 1e-4f;

constexpr const char* kInfoText =
    "Two different sized balls rolling and bouncing off a square boundary - no collision detection, just x,y "
    "comparisons.  Now with reflection!";

// A tolerance of 0 demands exact equality, which the test with no time passing relies on.
void ExpectVector(const CVector& actual, const CVector& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool IsGrey(const CGlTestContext::Pixel& p) { return p.r == 128 && p.g == 128 && p.b == 128; }

class RollingBallDemoTest : public CDemoTest<CRollingBallDemo, kWidth, kHeight> {
protected:
    const CRollingBallDemo::CRollingBall& Ball(int i) const { return m_demo.GetBall(i); }
};

TEST_F(RollingBallDemoTest, ShowsItsDescription)
{
    Run(1);
    EXPECT_EQ(m_host.GetInfoText(), kInfoText);
    EXPECT_FALSE(m_host.IsStopButtonEnabled());
}

TEST_F(RollingBallDemoTest, WithNoTimePassingNothingMovesOrTurns)
{
    m_host.SetFrameTime(0);
    Run(5);
    const CVector starts[2] = {{0, 0.5f, 20}, {0, 2, 20}};
    for (int i = 0; i < 2; ++i) {
        ExpectVector(Ball(i).frame.position, starts[i], 0);
        ExpectVector(Ball(i).frame.axis0, CVector(1, 0, 0), 0);
        ExpectVector(Ball(i).frame.axis2, CVector(0, 0, 1), 0);
    }
}

TEST_F(RollingBallDemoTest, BallsRollByDistanceOverRadius)
{
    // One frame of 100 ms after the first: about 0.006 and 0.0045 units per ms, turning
    // about 0.69 and 0.13 degrees per ms about the horizontal axis across the motion.
    m_host.SetFrameTime(100);
    Run(2);
    const CVector velocities[2] = {{-0.0029f, 0, 0.0053f}, {0.004f, 0, -0.002f}};
    const CVector starts[2] = {{0, 0.5f, 20}, {0, 2, 20}};
    const float degreesPerMs[2] = {0.6923f, 0.1281f};
    for (int i = 0; i < 2; ++i) {
        const CVector& v = velocities[i];
        // Ball 0 ends at (-0.29, 0.5, 20.53): 100 ms of its velocity added to its start, with the
        // height unchanged.
        ExpectVector(Ball(i).frame.position, starts[i].Add(v.Scale(100)));
        const CFrameRotation turn = RotationOfFrame(Ball(i).frame);
        // The angle is distance over radius: ball 0 covers 0.00604 units per ms, over 0.5 that is
        // 0.01208 radians or 0.6923 degrees, so 69.23 degrees after 100 ms.
        EXPECT_NEAR(turn.degrees, degreesPerMs[i] * 100, 0.05f) << i;
        // Horizontal and perpendicular to the motion, as its dot product with v is -v.z * v.x +
        // v.x * v.z = 0.
        CVector across(-v.z, 0, v.x);
        across.Normalize();
        // The absolute value accepts either sign of the axis, so this does not check which way the
        // ball turns.
        EXPECT_NEAR(std::fabs(turn.axis.Dot(across)), 1.0f, kTolerance) << i;
    }
}

struct CLongFrameCase {
    const char* name;
    uint32_t ms;
    // Velocity signs after the frame, x and z, ball 0 then ball 1 (+1 kept, -1 reversed).
    int signs[2][2];
};

class RollingBallLongFrameTest : public RollingBallDemoTest, public ::testing::WithParamInterface<CLongFrameCase> {};

TEST_P(RollingBallLongFrameTest, SidesPassedInOneFrameReverseTheirComponent)
{
    const CLongFrameCase& c = GetParam();
    m_host.SetFrameTime(c.ms);
    Run(2);
    const CVector velocities[2] = {{-0.0029f, 0, 0.0053f}, {0.004f, 0, -0.002f}};
    for (int i = 0; i < 2; ++i) {
        // Only the sign may change; a bounce must keep the component's size.
        EXPECT_FLOAT_EQ(Ball(i).velocity.x, c.signs[i][0] * velocities[i].x) << i;
        EXPECT_FLOAT_EQ(Ball(i).velocity.z, c.signs[i][1] * velocities[i].z) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RollingBallLongFrameTest,
    ::testing::Values(CLongFrameCase{"StaysInside", 1000, {{1, 1}, {1, 1}}},
                      CLongFrameCase{"FarSideAndRightSide", 2500, {{1, -1}, {-1, 1}}},
                      CLongFrameCase{"CornersReverseBoth", 4500, {{-1, -1}, {-1, -1}}}),
    [](const ::testing::TestParamInfo<CLongFrameCase>& info) { return std::string(info.param.name); });

TEST_F(RollingBallDemoTest, ALongFrameReversesOnceAndTheBallComesBack)
{
    // Ball 0 nears the far side z = 30 after 1700 ms in frames of 100 ms; a frame of
    // 1000 ms then carries it about 4 units past the side.
    std::vector<float> vz;
    std::vector<float> z;
    for (int frame = 0; frame < 40; ++frame) {
        // The callback runs after its frame is drawn, so entry n holds the state that frame n
        // left.
        m_host.At(frame, [&](CHeadlessHost&) {
            vz.push_back(Ball(0).velocity.z);
            z.push_back(Ball(0).frame.position.z);
        });
    }
    m_host.SetFrameTime(100);
    // Set after frame 17, this applies to frame 18 alone: z goes from 29.01 to about 34.31.
    m_host.At(17, [](CHeadlessHost& host) { host.SetFrameTime(1000); });
    m_host.At(18, [](CHeadlessHost& host) { host.SetFrameTime(100); });
    Run(40);
    ASSERT_EQ(vz.size(), 40u);
    for (int frame = 0; frame < 18; ++frame)
        EXPECT_GT(vz[frame], 0.0f) << frame;
    EXPECT_GT(z[18], 33.0f);
    // The ball needs about nine frames at 0.53 units each to get back inside, and reversing again
    // while still beyond the side would trap it there.
    for (int frame = 18; frame < 40; ++frame)
        EXPECT_LT(vz[frame], 0.0f) << frame;
    EXPECT_LT(z.back(), 29.5f);
}

TEST_F(RollingBallDemoTest, EachBallHasAReflectionBeneathIt)
{
    m_host.SetFrameTime(50);
    Run(10);
    const CObjectFrame& camera = m_demo.GetCamera();
    for (int i = 0; i < 2; ++i) {
        const CVector& p = Ball(i).frame.position;
        int x = 0;
        int y = 0;
        ASSERT_TRUE(m_gl.WorldToPixel(camera, p, x, y));
        EXPECT_FALSE(IsGrey(m_gl.ReadPixel(x, y))) << "ball " << i;
        // The reflection's centre: the ball's centre mirrored in y = 0.
        ASSERT_TRUE(m_gl.WorldToPixel(camera, CVector(p.x, -p.y, p.z), x, y));
        EXPECT_FALSE(IsGrey(m_gl.ReadPixel(x, y))) << "reflection " << i;
    }
    // Nothing else is drawn, and the winding is back to clockwise.
    EXPECT_TRUE(IsGrey(m_gl.ReadPixel(2, 2)));
    EXPECT_TRUE(IsGrey(m_gl.ReadPixel(kWidth - 3, kHeight - 3)));
    EXPECT_TRUE(m_gl.Active().IsFrontFaceClockwise());
}

TEST_F(RollingBallDemoTest, FrameAfterHalfASecondMatchesTheReference)
{
    // Eleven frames give ten steps of 50 ms, the half second in the test's name.
    m_host.SetFrameTime(50);
    Run(11);
    EXPECT_TRUE(CReferenceImage::MatchesReference("rolling_ball_demo", kWidth, kHeight));
}

}  // namespace
