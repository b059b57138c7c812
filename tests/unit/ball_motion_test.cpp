#include <gtest/gtest.h>

#include <cmath>

#include "FaceMesh.h"
#include "FrameRotation.h"
#include "app/DemoModels.h"
#include "geometry/Mesh.h"
#include "physics/BallMotion.h"
#include "physics/BallTrace.h"
#include "physics/ClickScreenDemo.h"
#include "physics/MeshSphereQuery.h"

namespace {

constexpr float kTolerance = 1e-4f;
constexpr float kRadius = kClickScreenBallRadius;
constexpr float kFloorCentreY = -47.0f;  // lowest centre height on the room's floor

void ExpectVector(const CVector& actual, const CVector& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

CBallState BallAt(const CVector& position, const CVector& velocity)
{
    CBallState ball;
    ball.frame.position = position;
    ball.velocity = velocity;
    return ball;
}

class BallInRoomTest : public ::testing::Test {
protected:
    void SetUp() override { BuildRoomModel(room); }
    void Advance(CBallState& ball, uint32_t ms) const
    {
        AdvanceBall(ball, ms, kClickScreenGravity, kRadius, kClickScreenInverseRadius, &query);
    }
    CMesh room;
    CMeshSphereQuery query{room};
};

TEST_F(BallInRoomTest, TraceRecordsTheStepsContactsAndPathAndChangesNothing)
{
    // Falling onto the floor y = -50 within the frame: one face contact, then a free step.
    const CBallState start = BallAt(CVector(-45, -46, 0), CVector(0, -10, 0));
    CBallState traced = start;
    CBallState plain = start;
    CBallTrace trace;
    AdvanceBall(traced, 20, kClickScreenGravity, kRadius, kClickScreenInverseRadius, &query, &trace);
    Advance(plain, 20);
    ExpectVector(traced.frame.position, plain.frame.position, 0);
    ExpectVector(traced.frame.axis0, plain.frame.axis0, 0);
    EXPECT_EQ(traced.velocity.x, plain.velocity.x);
    EXPECT_EQ(traced.velocity.y, plain.velocity.y);
    EXPECT_EQ(traced.velocity.z, plain.velocity.z);
    EXPECT_EQ(traced.spinRate, plain.spinRate);

    EXPECT_EQ(trace.subSteps, 2);
    ASSERT_EQ(trace.contactCount, 1);
    const CBallTrace::CContact& contact = trace.contacts[0];
    EXPECT_EQ(contact.feature, EContactFeature::kFace);
    ExpectVector(contact.normal, CVector(0, 1, 0), 0);
    ExpectVector(contact.point, CVector(-45, -50, 0));
    EXPECT_GT(contact.fraction, 0.0f);
    EXPECT_LT(contact.fraction, 1.0f);
    ASSERT_EQ(trace.pathCount, 3);
    ExpectVector(trace.path[0], start.frame.position, 0);
    ExpectVector(trace.path[1], CVector(-45, kFloorCentreY, 0));
    ExpectVector(trace.path[2], traced.frame.position, 0);

    // The next frame starts the trace afresh.
    AdvanceBall(traced, 20, kClickScreenGravity, kRadius, kClickScreenInverseRadius, &query, &trace);
    EXPECT_EQ(trace.subSteps, 1);
    EXPECT_EQ(trace.contactCount, 0);
    EXPECT_EQ(trace.pathCount, 2);
}

TEST(BallState, StartsAtRestAboveThePyramidTurningAboutTheVertical)
{
    const CBallState ball;
    ExpectVector(ball.frame.axis0, CVector(1, 0, 0), 0);
    ExpectVector(ball.frame.axis1, CVector(0, 1, 0), 0);
    ExpectVector(ball.frame.axis2, CVector(0, 0, 1), 0);
    ExpectVector(ball.frame.position, CVector(10, 0, -10), 0);
    ExpectVector(ball.velocity, CVector(0, 0, 0), 0);
    ExpectVector(ball.spinAxis, CVector(0, 1, 0), 0);
    EXPECT_EQ(ball.spinRate, 0.2f);
}

TEST(LaunchBall, PlacesAndAimsTheBallKeepingOrientationAndSpin)
{
    CBallState ball;
    ball.frame.Rotate(30, 1, 0, 0);
    ball.spinAxis = CVector(1, 0, 0);
    ball.spinRate = 5;
    const CObjectFrame turned = ball.frame;
    LaunchBall(ball, CVector(-120, 70, -120), CVector(0.6f, -0.8f, 0), kClickScreenLaunchDistance);
    ExpectVector(ball.frame.position, CVector(-114, 62, -120));
    ExpectVector(ball.velocity, CVector(6, -8, 0));
    ExpectVector(ball.frame.axis1, turned.axis1, 0);
    ExpectVector(ball.spinAxis, CVector(1, 0, 0), 0);
    EXPECT_EQ(ball.spinRate, 5.0f);
}

TEST_F(BallInRoomTest, FreeFallFromRest)
{
    for (uint32_t ms : {11u, 16u, 50u, 100u}) {
        CBallState ball = BallAt(CVector(-20, 20, 20), CVector(0, 0, 0));
        Advance(ball, ms);
        const float vy = -kClickScreenGravity * ms;
        EXPECT_NEAR(ball.velocity.y, vy, 1e-6f) << ms;
        ExpectVector(ball.frame.position, CVector(-20, 20 + vy * ms * kBallTimeScale, 20));
        // Before any contact the ball turns at 0.2 degrees per velocity unit about the vertical.
        const float degrees = 0.2f * ms * kBallTimeScale;
        EXPECT_NEAR(std::fabs(ball.frame.axis0.z), std::sin(degrees * 3.14159265f / 180), 1e-6f) << ms;
        ExpectVector(ball.frame.axis1, CVector(0, 1, 0), 1e-6f);
    }
}

TEST_F(BallInRoomTest, FreeMotionWithoutQuery)
{
    CBallState ball = BallAt(CVector(0, 0, 0), CVector(1, 2, 3));
    AdvanceBall(ball, 1000, kClickScreenGravity, kRadius, kClickScreenInverseRadius, nullptr);
    ExpectVector(ball.velocity, CVector(1, -6, 3));
    ExpectVector(ball.frame.position, CVector(16, -96, 48));
}

TEST_F(BallInRoomTest, StraightBounceLeavesAtFourFifthsOfTheSpeedWithoutSpin)
{
    for (float speed : {5.0f, 10.0f, 40.0f}) {
        CBallState ball = BallAt(CVector(-45, -46, 0), CVector(0, -speed, 0));
        Advance(ball, 20);
        const float incoming = speed + kClickScreenGravity * 20;
        ExpectVector(ball.velocity, CVector(0, 0.8f * incoming, 0));
        EXPECT_EQ(ball.spinRate, 0.0f) << speed;
        ExpectVector(ball.spinAxis, CVector(0, 0, 0), 0);
        // No tangential motion: the axes have not turned since the contact.
        ExpectVector(ball.frame.axis0, CVector(1, 0, 0), 1e-6f);
        // It met the floor one unit down and travelled the rest of the frame back up.
        const float step = incoming * 20 * kBallTimeScale;
        const float t = 1.0f / step;
        EXPECT_NEAR(ball.frame.position.y, kFloorCentreY + 0.8f * incoming * 20 * kBallTimeScale * (1 - t), kTolerance)
            << speed;
    }
}

struct CSlantCase {
    float vx, vz;
};

TEST_F(BallInRoomTest, SlantedBounceKeepsTheTangentialVelocityAndSpinsAboutTheHorizontal)
{
    for (const CSlantCase& c : {CSlantCase{3, 0}, CSlantCase{0, -4}, CSlantCase{2, 2}, CSlantCase{-1.5f, 0.5f}}) {
        CBallState ball = BallAt(CVector(-44, -46, 0), CVector(c.vx, -10, c.vz));
        Advance(ball, 20);
        const float incoming = 10 + kClickScreenGravity * 20;
        ExpectVector(ball.velocity, CVector(c.vx, 0.8f * incoming, c.vz));
        // spinAxis = tangential x normal: horizontal, perpendicular to the horizontal motion.
        ExpectVector(ball.spinAxis, CVector(-c.vz, 0, c.vx));
        // Tangential speed times one over the radius, then times degrees per radian, each
        // product rounded in turn ((-1.5, 0.5) rounds differently with the two factors folded).
        const float tangentialSpeed = std::sqrt(c.vx * c.vx + c.vz * c.vz);
        const float overRadius = tangentialSpeed * 0.33333334f;
        EXPECT_EQ(ball.spinRate, overRadius * 57.2957763671875f) << c.vx << ", " << c.vz;
        // The new spin turns the ball up to the contact (t of the frame's time) and on
        // through the rest of the frame (1 - t): the whole frame's turn about the new axis.
        const CFrameRotation turn = RotationOfFrame(ball.frame);
        EXPECT_NEAR(turn.degrees, 20 * ball.spinRate * kBallTimeScale, 1e-3f) << c.vx << ", " << c.vz;
        CVector axis = ball.spinAxis;
        ASSERT_TRUE(axis.Normalize());
        // A positive turn is clockwise seen from the axis's tip.
        ExpectVector(turn.axis, axis.Scale(-1.0f));
    }
}

TEST_F(BallInRoomTest, TwoContactsInOneFrameAreBothResolved)
{
    // Into the corner of the floor and the wall x = -50 at once.
    CBallState ball = BallAt(CVector(-46, -46, 0), CVector(-10, -10, 0));
    Advance(ball, 20);
    const float incomingY = 10 + kClickScreenGravity * 20;
    ExpectVector(ball.velocity, CVector(8, 0.8f * incomingY, 0));
    EXPECT_GT(ball.frame.position.x, -47.0f);
    EXPECT_GT(ball.frame.position.y, kFloorCentreY);
}

TEST_F(BallInRoomTest, SlightOverlapMovesBackAndLengthensTheRestOfTheFrame)
{
    // 0.002 into the floor, moving down: the contact comes at a small negative fraction.
    CBallState ball = BallAt(CVector(-45, kFloorCentreY - 0.002f, 0), CVector(0, -10, 0));
    Advance(ball, 20);
    const float outgoing = 0.8f * (10 + kClickScreenGravity * 20);
    EXPECT_NEAR(ball.velocity.y, outgoing, kTolerance);
    // More than a whole frame's travel up from the floor contact.
    EXPECT_GT(ball.frame.position.y, kFloorCentreY + outgoing * 20 * kBallTimeScale);
}

// A sphere that grazes a point or an edge line sideways touches it at fraction 0 with a
// normal perpendicular to its velocity: the bounce changes nothing and the same contact
// comes again. The frame still ends, with the ball where it was.
struct CGrazeCase {
    const char* name;
    std::initializer_list<CVector> positions;
    std::initializer_list<std::initializer_list<int>> faces;
    CVector centre;
    CVector velocity;
    EContactFeature feature;
};

TEST(AdvanceBall, ContactsThatMakeNoProgressEndTheFrame)
{
    const CGrazeCase cases[] = {
        {"point passed sideways", {{3, 0, 0}}, {}, {0, 0, 0}, {0, 0, 5}, EContactFeature::kVertex},
        {"edge line passed sideways", {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}, {{0, 1, 2}}, {5, 0, -3}, {0, -5, 0},
         EContactFeature::kEdge},
    };
    for (const CGrazeCase& c : cases) {
        CMesh mesh;
        BuildFaceMesh(mesh, c.positions, c.faces);
        const CMeshSphereQuery query(mesh);
        CBallState ball = BallAt(c.centre, c.velocity);
        AdvanceBall(ball, 16, 0.0f, kRadius, kClickScreenInverseRadius, &query);
        ExpectVector(ball.frame.position, c.centre, 0);
        ExpectVector(ball.velocity, c.velocity, 0);
        // The state is a fixed point: the next sub-step would meet the same contact.
        float fraction = kBallNoHitFraction;
        CVector normal;
        EContactFeature feature = EContactFeature::kFace;
        ASSERT_TRUE(query.Sweep(ball.frame.position, ball.velocity.Scale(16 * kBallTimeScale), kRadius, fraction,
                                normal, feature))
            << c.name;
        EXPECT_EQ(feature, c.feature) << c.name;
        EXPECT_EQ(fraction, 0.0f) << c.name;
        EXPECT_EQ(normal.Dot(ball.velocity), 0.0f) << c.name;
    }
}

}  // namespace
