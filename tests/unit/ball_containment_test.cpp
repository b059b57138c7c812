#include <gtest/gtest.h>

#include <random>

#include "app/DemoModels.h"
#include "geometry/Mesh.h"
#include "physics/BallMotion.h"
#include "physics/ClickScreenDemo.h"
#include "physics/MeshSphereQuery.h"

namespace {

constexpr int kRoomWalls = 6;  // polygons 0-5 are the walls, floor and ceiling

// Signed distance of point from the plane of polygon (positive in front).
float PlaneDistance(const CMesh& mesh, int polygon, const CVector& point)
{
    const CPolygon& p = mesh.polygons[polygon];
    return point.Subtract(mesh.vertices[p.vertexIndices[0]].position).Dot(p.normal);
}

// The centre is in front of every wall and not inside the pyramid (behind all four of
// its faces).
bool IsInside(const CMesh& room, const CVector& centre)
{
    for (int wall = 0; wall < kRoomWalls; ++wall) {
        if (PlaneDistance(room, wall, centre) < 0.0f)
            return false;
    }
    for (int face = kRoomWalls; face < room.polygonCount; ++face) {
        if (PlaneDistance(room, face, centre) >= 0.0f)
            return true;
    }
    return false;
}

TEST(BallContainment, ABallLaunchedInsideTheRoomNeverLeavesIt)
{
    constexpr int kLaunches = 2000;
    constexpr int kFramesPerLaunch = 1000;
    CMesh room;
    BuildRoomModel(room);
    const CMeshSphereQuery query(room);

    std::mt19937 random(1221);
    // Launch points clear of every surface: inside the box shrunk by more than the
    // radius, below the slanted wall and above the pyramid's apex.
    std::uniform_real_distribution<float> across(-46.0f, 46.0f);
    std::uniform_real_distribution<float> height(-36.0f, 46.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<uint32_t> frameMs(11, 100);
    for (int launch = 0; launch < kLaunches; ++launch) {
        const CVector start(across(random), height(random), across(random));
        CVector dir(0, 0, 0);
        while (!dir.Normalize())
            dir = CVector(unit(random), unit(random), unit(random));
        CBallState ball;
        const CVector eye = start.Subtract(dir.Scale(kClickScreenLaunchDistance));
        LaunchBall(ball, eye, dir, kClickScreenLaunchDistance);
        ASSERT_TRUE(IsInside(room, ball.frame.position));
        for (int frame = 0; frame < kFramesPerLaunch; ++frame) {
            const CBallState before = ball;
            const uint32_t ms = frameMs(random);
            AdvanceBall(ball, ms, kClickScreenGravity, kClickScreenBallRadius, kClickScreenSpinFactor, &query);
            if (!IsInside(room, ball.frame.position)) {
                ADD_FAILURE() << "launch " << launch << " left the room in frame " << frame << " of " << ms
                              << " ms, from (" << before.frame.position.x << ", " << before.frame.position.y << ", "
                              << before.frame.position.z << ") with velocity (" << before.velocity.x << ", "
                              << before.velocity.y << ", " << before.velocity.z << ")";
                break;
            }
        }
    }
}

}  // namespace
