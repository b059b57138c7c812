/*
 * Plays 2000 random launches of up to 1000 frames each, two million in all, against one room mesh
 * and one query built from it. After each frame the ball's centre must still be inside the room.
 */
#include <gtest/gtest.h>

#include <random>

#include "RoomInterior.h"
#include "app/DemoModels.h"
#include "geometry/Mesh.h"
#include "physics/BallMotion.h"
#include "physics/ClickScreenDemo.h"
#include "physics/MeshSphereQuery.h"

namespace {

TEST(BallContainment, ABallLaunchedInsideTheRoomNeverLeavesIt)
{
    constexpr int kLaunches = 2000;
    constexpr int kFramesPerLaunch = 1000;
    CMesh room;
    BuildRoomModel(room);
    const CMeshSphereQuery query(room);
    std::mt19937 random(1221);
    for (int launch = 0; launch < kLaunches; ++launch) {
        CBallState ball;
        LaunchInsideRoom(ball, random);
        ASSERT_TRUE(IsInsideRoom(room, ball.frame.position));
        for (int frame = 0; frame < kFramesPerLaunch; ++frame) {
            // Position and velocity are copied before AdvanceBall overwrites them, so a failure
            // can report the state that led out of the room.
            const CVector from = ball.frame.position;
            const CVector velocity = ball.velocity;
            const uint32_t ms = RandomFrameMs(random);
            AdvanceBall(ball, ms, kClickScreenGravity, kClickScreenBallRadius, kClickScreenInverseRadius, &query);
            if (!IsInsideRoom(room, ball.frame.position)) {
                ADD_FAILURE() << "launch " << launch << " left the room in frame " << frame << " of " << ms
                              << " ms, from (" << from.x << ", " << from.y << ", " << from.z << ") with velocity ("
                              << velocity.x << ", " << velocity.y << ", " << velocity.z << ")";
                // ADD_FAILURE does not end the test, so only this launch stops and the next one
                // still runs.
                break;
            }
        }
    }
}

}  // namespace
