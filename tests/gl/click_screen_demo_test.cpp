#include <gtest/gtest.h>

#include <algorithm>

#include "DemoTest.h"
#include "GlTestContext.h"
#include "demo/HeadlessHost.h"
#include "ReferenceImage.h"
#include "demo/DemoLoop.h"
#include "physics/ClickScreenDemo.h"

namespace {

// Large enough for the ball of radius 3 to cover some pixels in the room's view.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr float kTolerance = 1e-4f;

constexpr const char* kInfoText =
    "Click anywhere on the screen to launch a bouncing ball - collides with surfaces, segments and points";

void ExpectVector(const CVector& actual, const CVector& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

int Brightness(const CGlTestContext::Pixel& p) { return p.r + p.g + p.b; }

class ClickScreenDemoTest : public CDemoTest<CClickScreenDemo, kWidth, kHeight> {
protected:
    const CBallState& Ball() const { return m_demo.GetBall(); }
};

TEST_F(ClickScreenDemoTest, ShowsItsDescriptionAndStartsAtRest)
{
    m_host.SetFrameTime(0);
    Run(1);
    EXPECT_EQ(m_host.GetInfoText(), kInfoText);
    ExpectVector(Ball().frame.position, CVector(10, 0, -10), 0);
    ExpectVector(Ball().velocity, CVector(0, 0, 0), 0);
}

struct CAccumulationCase {
    const char* name;
    uint32_t frameMs;
    int frames;
    int steps;       // advances made, each of stepMs
    uint32_t stepMs;
};

class ClickScreenTimingTest : public ClickScreenDemoTest,
                              public ::testing::WithParamInterface<CAccumulationCase> {};

TEST_P(ClickScreenTimingTest, FramesOfTenMillisecondsOrLessAccumulate)
{
    const CAccumulationCase& c = GetParam();
    m_host.SetFrameTime(c.frameMs);
    Run(c.frames);
    // Falling from rest clear of the room: gravity of each step is all that changed the velocity.
    EXPECT_NEAR(Ball().velocity.y, -kClickScreenGravity * static_cast<float>(c.stepMs) * c.steps, 1e-6f);
    if (c.steps == 0)
        ExpectVector(Ball().frame.position, CVector(10, 0, -10), 0);
    else
        EXPECT_LT(Ball().frame.position.y, 0.0f);
}

// The first frame comes at the start time; frame k at k x frameMs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickScreenTimingTest,
    ::testing::Values(CAccumulationCase{"NoTimePasses", 0, 5, 0, 0},
                      CAccumulationCase{"ThreeFramesOf4MsMakeOneStepOf12", 4, 4, 1, 12},
                      CAccumulationCase{"TwoFramesOf5MsStayBelowTheMinimum", 5, 3, 0, 0},
                      CAccumulationCase{"TenMillisecondsIsNotEnough", 10, 2, 0, 0},
                      CAccumulationCase{"TwoFramesOf10MsMakeOneStepOf20", 10, 3, 1, 20},
                      CAccumulationCase{"ElevenMillisecondsStepsEveryFrame", 11, 4, 3, 11}),
    [](const ::testing::TestParamInfo<CAccumulationCase>& info) { return std::string(info.param.name); });

TEST_F(ClickScreenDemoTest, AClickLaunchesFromTenUnitsAlongTheRay)
{
    const CVector eye(-120, 70, -120);
    const CVector dir(0.6f, 0, 0.8f);
    m_host.SetFrameTime(5);
    m_host.At(0, [&](CHeadlessHost& host) { host.SetViewClick(eye, dir); });
    bool seenPending = false;
    m_host.At(1, [&](CHeadlessHost& host) { seenPending = host.IsViewClicked(); });
    Run(2);
    EXPECT_FALSE(seenPending);
    // 5 ms have passed since the start: no step yet, so the ball is where it was launched.
    ExpectVector(Ball().frame.position, CVector(-114, 70, -112));
    ExpectVector(Ball().velocity, CVector(6, 0, 8));
    EXPECT_EQ(Ball().spinRate, 0.2f);
    // The shadow follows the ball's x and z, also outside the room.
    ExpectVector(m_demo.GetShadowFrame().position, CVector(-114, -49.9f, -112));
}

TEST_F(ClickScreenDemoTest, AClickMadeBeforeTheDemoLaunchesInTheFirstFrame)
{
    m_host.SetViewClick(CVector(0, 0, 0), CVector(0, 0, 1));
    m_host.SetFrameTime(0);
    Run(1);
    ExpectVector(Ball().frame.position, CVector(0, 0, 10));
    EXPECT_FALSE(m_host.IsViewClicked());
}

TEST_F(ClickScreenDemoTest, WithoutAClickTheBallBouncesOffThePyramidRidge)
{
    // The start (10, -10) lies above the ridge from the apex to the corner (40, -50, -40):
    // the first contact sends the ball off equally along +x and -z.
    bool bounced = false;
    CVector after(0, 0, 0);
    for (int frame = 0; frame < 200; ++frame) {
        m_host.At(frame, [&](CHeadlessHost&) {
            if (!bounced && Ball().velocity.y > 0) {
                bounced = true;
                after = Ball().velocity;
            }
        });
    }
    m_host.SetFrameTime(20);
    Run(200);
    ASSERT_TRUE(bounced);
    EXPECT_GT(after.x, 0.1f);
    EXPECT_NEAR(after.x, -after.z, 1e-3f);
}

TEST_F(ClickScreenDemoTest, BallAndShadowAreDrawnInTheRoom)
{
    // A ball put in the air over the bare floor between the pyramid and the far wall,
    // seen before it moves.
    m_host.SetViewClick(CVector(0, -30, 55), CVector(0, 0, -1));
    m_host.SetFrameTime(0);
    Run(1);
    const CVector ball = Ball().frame.position;
    ASSERT_NEAR(ball.z, 45.0f, kTolerance);

    // The renderer's view at the end of the frame is the demo's camera.
    const CObjectFrame camera = m_gl.Active().GetViewFrame();
    int x = 0;
    int y = 0;
    ASSERT_TRUE(m_gl.WorldToPixel(camera, ball, x, y));
    const CGlTestContext::Pixel atBall = m_gl.ReadPixel(x, y);
    ASSERT_TRUE(m_gl.WorldToPixel(camera, CVector(ball.x, -50, ball.z), x, y));
    const CGlTestContext::Pixel atShadow = m_gl.ReadPixel(x, y);
    ASSERT_TRUE(m_gl.WorldToPixel(camera, CVector(ball.x + 8, -50, ball.z), x, y));
    const CGlTestContext::Pixel besideShadow = m_gl.ReadPixel(x, y);
    // The floor is grey 160; half-transparent black over it halves it.
    EXPECT_NEAR(besideShadow.r, 160, 2);
    EXPECT_NEAR(atShadow.r, 80, 3);
    EXPECT_NEAR(Brightness(atShadow) * 2, Brightness(besideShadow), 9);
    EXPECT_NE(Brightness(atBall), 3 * 128);
}

TEST_F(ClickScreenDemoTest, FrameOfABallInFlightMatchesTheReference)
{
    m_host.SetViewClick(CVector(-40, -30, 45), CVector(1, 0, 0));
    m_host.SetFrameTime(20);
    Run(10);
    EXPECT_TRUE(CReferenceImage::MatchesReference("click_screen_demo", kWidth, kHeight));
}

}  // namespace
