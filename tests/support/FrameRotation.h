#pragma once

#include "math/ObjectFrame.h"

// The rotation that carries the world axes onto a frame's three axes, as a unit axis
// and an angle in degrees (0..180). The axis is (0, 0, 0) when the angle is 0.
struct CFrameRotation {
    CVector axis;
    float degrees;
};

CFrameRotation RotationOfFrame(const CObjectFrame& frame);
