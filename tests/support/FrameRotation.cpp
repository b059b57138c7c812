#include "FrameRotation.h"

#include <algorithm>
#include <cmath>

CFrameRotation RotationOfFrame(const CObjectFrame& frame)
{
    // The axes are the columns of the rotation matrix R: trace R = 1 + 2 cos(angle), and
    // the skew part (R32 - R23, R13 - R31, R21 - R12) is 2 sin(angle) times the axis.
    const double trace = static_cast<double>(frame.axis0.x) + frame.axis1.y + frame.axis2.z;
    const double cosine = std::clamp((trace - 1.0) / 2.0, -1.0, 1.0);
    CVector axis(frame.axis1.z - frame.axis2.y, frame.axis2.x - frame.axis0.z, frame.axis0.y - frame.axis1.x);
    if (!axis.Normalize())
        axis = CVector(0.0f, 0.0f, 0.0f);
    return CFrameRotation{axis, static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846)};
}
