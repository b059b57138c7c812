#include "render/ViewMath.h"

#include <cmath>
#include <cstdlib>

namespace {

// Points this close to the camera plane (or behind it) have no pixel.
constexpr float kNearestProjectedZ = 0.00001f;
// Pixel coordinates at or beyond this distance from 0 count as off screen.
constexpr int kScreenLimit = 32000;

// World direction of the view after the demos' camera set-up with a camera at rest: a
// half turn about y makes the eye look along +z.
const CVector kDemoViewDirection(0.0f, 0.0f, 1.0f);

}  // namespace

CObjectFrame ViewMath::ViewFrameOf(const float* m)
{
    const CVector r0(m[0], m[4], m[8]);
    const CVector r1(m[1], m[5], m[9]);
    const CVector r2(m[2], m[6], m[10]);
    CObjectFrame frame;
    frame.position = r0.Scale(-m[12]).Add(r1.Scale(-m[13])).Add(r2.Scale(-m[14]));
    frame.axis0 = r0.Scale(-1.0f);
    frame.axis1 = r1;
    frame.axis2 = r2.Scale(-1.0f);
    return frame;
}

void ViewMath::ObjectFrameMatrix(const CObjectFrame& frame, float out[16])
{
    const float m[16] = {
        frame.axis0.x,    frame.axis0.y,    frame.axis0.z,    0.0f,
        frame.axis1.x,    frame.axis1.y,    frame.axis1.z,    0.0f,
        frame.axis2.x,    frame.axis2.y,    frame.axis2.z,    0.0f,
        frame.position.x, frame.position.y, frame.position.z, 1.0f,
    };
    for (int i = 0; i < 16; ++i)
        out[i] = m[i];
}

void ViewMath::CameraRotationMatrix(const CObjectFrame& frame, float out[16])
{
    // Rows are the camera axes: column-major storage transposes them.
    const float m[16] = {
        frame.axis0.x, frame.axis1.x, frame.axis2.x, 0.0f,
        frame.axis0.y, frame.axis1.y, frame.axis2.y, 0.0f,
        frame.axis0.z, frame.axis1.z, frame.axis2.z, 0.0f,
        0.0f,          0.0f,          0.0f,          1.0f,
    };
    for (int i = 0; i < 16; ++i)
        out[i] = m[i];
}

bool ViewMath::PixelGrid(int width, int height, float focalLength, int& gridWidth, int& gridHeight,
                         float& gridFocalLength)
{
    if (!(focalLength > 0.0f) || width <= 0 || height <= 0)
        return false;
    gridWidth = width;
    gridHeight = height;
    gridFocalLength = focalLength;
    return true;
}

bool ViewMath::ProjectToScreen(const CVector& point, int width, int height, float focalLength, int* x, int* y)
{
    if (!(point.z > kNearestProjectedZ))
        return false;
    const double screenX = width * 0.5 - point.x * focalLength / point.z;
    const double screenY = height * 0.5 - point.y * focalLength / point.z;
    // Out-of-range values are clamped before the conversion so that it stays defined.
    constexpr double kClamp = 2.0 * kScreenLimit;
    *x = static_cast<int>(std::fmax(-kClamp, std::fmin(kClamp, screenX)));
    *y = static_cast<int>(std::fmax(-kClamp, std::fmin(kClamp, screenY)));
    return std::abs(*x) < kScreenLimit && std::abs(*y) < kScreenLimit;
}

CVector ViewMath::ScreenToWorldDirection(const float* m, int width, int height, float focalLength, int x, int y)
{
    // Before any projection no camera has been set up: every pixel gives the direction
    // the demos' cameras start looking along.
    if (!(focalLength > 0.0f))
        return kDemoViewDirection;
    const float a = static_cast<float>((width * 0.5 - x) / focalLength);
    const float b = static_cast<float>((height * 0.5 - y) / focalLength);
    CVector d(m[1] * b - (m[0] * a + m[2]), m[5] * b - (m[4] * a + m[6]), m[9] * b - (m[8] * a + m[10]));
    d.Normalize();
    return d;
}
