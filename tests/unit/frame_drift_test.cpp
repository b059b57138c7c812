#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FrameExpectations.h"
#include "math/FrameDrift.h"
#include "math/ObjectFrame.h"

namespace {

constexpr float kOrthonormalTolerance = 1e-5f;

// Ten million turns of a frame kept the way the demos keep theirs (about 46 hours of Spin
// Cube's slanted cube at 60 frames a second): the axes stay unit and perpendicular.
TEST(FrameDriftTest, TenMillionSmallTurnsKeepTheAxesOrthonormal)
{
    CObjectFrame frame = IdentityFrameAt(CVector(-2, -3, 25));
    const CVector axis(0.5f, -1.0f, 1.0f);
    for (int i = 0; i < 10000000; ++i) {
        frame.Rotate(-1.17f, axis);
        KeepOrthonormal(frame);
    }
    ExpectOrthonormal(frame, kOrthonormalTolerance);
}

struct DriftCase {
    std::string name;
    CVector axis0, axis1, axis2;
    bool mended;
};

void PrintTo(const DriftCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeepOrthonormalTest : public ::testing::TestWithParam<DriftCase> {};

TEST_P(KeepOrthonormalTest, MendsOnlyDriftedFrames)
{
    const DriftCase& c = GetParam();
    CObjectFrame frame = IdentityFrameAt(CVector(4, 5, 6));
    frame.axis0 = c.axis0;
    frame.axis1 = c.axis1;
    frame.axis2 = c.axis2;
    const CObjectFrame before = frame;
    EXPECT_EQ(KeepOrthonormal(frame), c.mended);
    EXPECT_EQ(frame.position.x, 4.0f);
    EXPECT_EQ(frame.position.y, 5.0f);
    EXPECT_EQ(frame.position.z, 6.0f);
    if (!c.mended) {
        ExpectSameAxes(frame, before);
        return;
    }
    ExpectOrthonormal(frame, 1e-7f);
    // axis0 keeps its direction; the handedness stays.
    const float length0 = std::sqrt(c.axis0.Dot(c.axis0));
    EXPECT_NEAR(frame.axis0.Dot(c.axis0), length0, 1e-6f);
    const float handedness = frame.axis0.Cross(frame.axis1).Dot(frame.axis2);
    const float handednessBefore = c.axis0.Cross(c.axis1).Dot(c.axis2);
    EXPECT_GT(handedness * handednessBefore, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, KeepOrthonormalTest,
    ::testing::Values(
        DriftCase{"Exact", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, false},
        DriftCase{"WithinTolerance", {1.0000004f, 0, 0}, {0, 0.9999997f, 4e-7f}, {0, -4e-7f, 1}, false},
        DriftCase{"Shrunk", {0.908f, 0, 0}, {0, 0.908f, 0}, {0, 0, 0.908f}, true},
        DriftCase{"Skewed", {1, 0, 0}, {0.01f, 1, 0}, {0, 0.02f, 1}, true},
        DriftCase{"TurnedAndShrunk", {0, 0.5f, 0.5f}, {0, -0.5f, 0.5f}, {0.7f, 0, 0}, true},
        DriftCase{"LeftHanded", {1, 0, 0}, {0, 1.01f, 0}, {0, 0, -1}, true},
        // Axes that no longer span space give no frame to mend towards.
        DriftCase{"ZeroAxis", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, false},
        DriftCase{"ParallelAxes", {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, false}),
    [](const ::testing::TestParamInfo<DriftCase>& info) { return info.param.name; });

}  // namespace
