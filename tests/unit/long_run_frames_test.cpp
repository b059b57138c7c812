#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameExpectations.h"
#include "demo/HeadlessHost.h"
#include "app/SpinCubeDemo.h"
#include "app/TestGlDemo.h"
#include "demo/DemoLoop.h"
#include "math/ObjectFrame.h"
#include "physics/BallMotion.h"
#include "physics/RollingBallDemo.h"
#include "portal/PortalDemo.h"
#include "render/Renderer.h"
#include "TestDemoMeshes.h"

namespace {

// Long runs of the demos on a renderer that draws nothing: every frame that accumulates
// turns keeps unit, perpendicular axes. Without mending, these runs shrink or skew the
// frames by far more than the tolerance.
constexpr float kOrthonormalTolerance = 1e-5f;
constexpr int kFrames = 50000;

// A host whose mouse keeps moving by the same offset every frame (in maneuver mode the
// demos take each frame's movement from the reference, which they then advance).
class CMovingMouseHost : public CHeadlessHost {
public:
    using CHeadlessHost::CHeadlessHost;
    void MoveEveryFrame(int dx, int dy)
    {
        m_dx = dx;
        m_dy = dy;
        SetCursorDelta(dx, dy);
    }
    void PumpFrame() override
    {
        CHeadlessHost::PumpFrame();
        SetCursorDelta(m_dx, m_dy);
    }

private:
    int m_dx = 0;
    int m_dy = 0;
};

struct LongRunCase {
    std::string name;
    // Prepares the host, runs the demo for kFrames frames and returns the frames it turned.
    std::function<std::vector<CObjectFrame>(CMovingMouseHost&)> run;
};

void PrintTo(const LongRunCase& c, std::ostream* os)
{
    *os << c.name;
}

template <class Demo>
std::unique_ptr<Demo> RunFor(CMovingMouseHost& host, const std::function<void(Demo&)>& prepare = {})
{
    auto demo = std::make_unique<Demo>();
    if (prepare)
        prepare(*demo);
    host.StopAfterFrames(kFrames);
    RunDemoLoop(host, *demo);
    return demo;
}

class LongRunFramesTest : public ::testing::TestWithParam<LongRunCase> {};

TEST_P(LongRunFramesTest, FramesStayOrthonormal)
{
    CRenderer drawsNothing;
    CMovingMouseHost host(&drawsNothing, TestDemoMeshes());
    host.SetFrameTime(16);
    for (const CObjectFrame& frame : GetParam().run(host))
        ExpectOrthonormal(frame, kOrthonormalTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Demos, LongRunFramesTest,
    ::testing::Values(
        LongRunCase{"SpinCubeBothCubes",
                    [](CMovingMouseHost& host) {
                        auto demo = RunFor<CSpinCubeDemo>(host);
                        return std::vector<CObjectFrame>{demo->GetFrameA(), demo->GetFrameB()};
                    }},
        // Maneuver mode with the mouse moving every frame turns the camera twice a frame.
        LongRunCase{"TestGlCamera",
                    [](CMovingMouseHost& host) {
                        host.SetManeuver(true);
                        host.MoveEveryFrame(3, -2);
                        return std::vector<CObjectFrame>{RunFor<CTestGlDemo>(host)->GetCamera()};
                    }},
        LongRunCase{"RollingBalls",
                    [](CMovingMouseHost& host) {
                        auto demo = RunFor<CRollingBallDemo>(host);
                        return std::vector<CObjectFrame>{demo->GetBall(0).frame, demo->GetBall(1).frame};
                    }},
        // Q held with no map shown ("Map 3" with no map file): the camera rolls every
        // frame and the ball falls freely, spinning.
        LongRunCase{"PortalCameraAndBall",
                    [](CMovingMouseHost& host) {
                        host.GetControls().map = 2;
                        host.SetKey('Q', true);
                        auto demo = RunFor<CPortalDemo>(
                            host, [](CPortalDemo& portal) { portal.SetMapFolders({"no-such-map-folder"}); });
                        return std::vector<CObjectFrame>{demo->GetCamera(), demo->GetBall().frame};
                    }}),
    [](const ::testing::TestParamInfo<LongRunCase>& info) { return info.param.name; });

// The ball step itself: 200,000 free-flight steps, the spin turning the frame each time.
TEST(LongRunFramesTest, BallSpinKeepsItsFrameOrthonormal)
{
    CBallState ball;
    ball.spinAxis = CVector(0.3f, 1.0f, -0.2f);
    ball.spinRate = 7.0f;
    for (int i = 0; i < 200000; ++i)
        AdvanceBall(ball, 11, 0.0f, 3.0f, 1.0f / 3.0f, nullptr);
    ExpectOrthonormal(ball.frame, kOrthonormalTolerance);
}

}  // namespace
