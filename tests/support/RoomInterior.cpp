/*
 * Draws random ball launches and frame lengths for the room, and tests whether a point lies in its
 * interior by the signed distances to the planes of its polygons.
 */
#include "RoomInterior.h"

#include <cstdint>

#include "geometry/Mesh.h"
#include "physics/BallMotion.h"
#include "physics/ClickScreenDemo.h"

namespace {

constexpr int kRoomWalls = 6;

float PlaneDistance(const CMesh& mesh, int polygon, const CVector& point)
{
    const CPolygon& p = mesh.polygons[polygon];
    return point.Subtract(mesh.vertices[p.vertexIndices[0]].position).Dot(p.normal);
}

}  // namespace

bool IsInsideRoom(const CMesh& room, const CVector& centre)
{
    for (int wall = 0; wall < kRoomWalls; ++wall) {
        if (PlaneDistance(room, wall, centre) < 0.0f)
            return false;
    }
    // The pyramid is convex, so a point in front of just one face is already outside it; a point
    // exactly on a face plane counts as outside too.
    for (int face = kRoomWalls; face < room.polygonCount; ++face) {
        if (PlaneDistance(room, face, centre) >= 0.0f)
            return true;
    }
    return false;
}

void LaunchInsideRoom(CBallState& ball, std::mt19937& random)
{
    // Inside the box shrunk by more than the radius, below the slanted wall and above
    // the pyramid's apex.
    std::uniform_real_distribution<float> across(-46.0f, 46.0f);
    std::uniform_real_distribution<float> height(-36.0f, 46.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const CVector start(across(random), height(random), across(random));
    CVector dir(0.0f, 0.0f, 0.0f);
    // The zero vector forces a first draw, and a draw that cannot be normalized is repeated.
    while (!dir.Normalize())
        dir = CVector(unit(random), unit(random), unit(random));
    // The eye is set back along dir so that the ball itself begins at start.
    LaunchBall(ball, start.Subtract(dir.Scale(kClickScreenLaunchDistance)), dir, kClickScreenLaunchDistance);
}

uint32_t RandomFrameMs(std::mt19937& random)
{
    return std::uniform_int_distribution<uint32_t>(11, 100)(random);
}
