/*
 * Makes reproducible cameras for grid maps: NextGridCamera draws a cell, an eye point and angles
 * from the caller's generator, and YawPitchCamera turns them into a frame. The number of draws
 * depends on index, so the same sequence needs the same seed and the same order of indices.
 */
#include "GridCameras.h"

#include <cmath>

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kFloorMargin = 0.5f;

} // namespace

CObjectFrame YawPitchCamera(const CVector& eye, float yawDegrees, float pitchDegrees)
{
    const float yaw = yawDegrees * kRadiansPerDegree;
    const float pitch = pitchDegrees * kRadiansPerDegree;
    CObjectFrame camera;
    camera.axis2 = CVector(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    // The side axis comes from world up and the view direction, so a pitch of 90 degrees, where
    // the two are parallel, leaves it undefined.
    camera.axis0 = CVector(0, 1, 0).Cross(camera.axis2);
    camera.axis0.Normalize();
    camera.axis1 = camera.axis2.Cross(camera.axis0);
    camera.position = eye;
    return camera;
}

GridCamera NextGridCamera(std::mt19937& random, int index, int size, float cellSize, float height,
                          float wallMargin)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> cell(0, size - 1);
    GridCamera camera;
    camera.cellCentre = index % 2 == 0;
    camera.column = cell(random);
    camera.row = cell(random);
    CVector eye((float(camera.column) + 0.5f) * cellSize, height / 2, (float(camera.row) + 0.5f) * cellSize);
    if (!camera.cellCentre) {
        // Drawn z first, then y, then x.
        const float span = 1.0f - 2.0f * wallMargin;
        // With a wallMargin of 0.1 the span is 0.8, so the eye lies between 0.1 and 0.9 of the
        // cell.
        eye.z = (float(camera.row) + (wallMargin + span * unit(random))) * cellSize;
        eye.y = kFloorMargin + (height - 2.0f * kFloorMargin) * unit(random);
        eye.x = (float(camera.column) + (wallMargin + span * unit(random))) * cellSize;
    }
    // Truncating 8 * unit gives 0 to 7, hence yaws from 0 to 315 degrees. Both branches use one
    // draw.
    camera.yaw = camera.cellCentre && index % 4 == 0 ? 45.0f * float(int(8 * unit(random))) : 360.0f * unit(random);
    camera.pitch = index % 3 == 0 ? 50.0f * unit(random) - 25.0f : 0.0f;
    camera.frame = YawPitchCamera(eye, camera.yaw, camera.pitch);
    return camera;
}
