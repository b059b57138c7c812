#pragma once

#include "math/ObjectFrame.h"

// A frame with the world axes (1, 0, 0), (0, 1, 0), (0, 0, 1) at position.
inline CObjectFrame IdentityFrameAt(const CVector& position)
{
    CObjectFrame frame;
    frame.axis0 = CVector(1.0f, 0.0f, 0.0f);
    frame.axis1 = CVector(0.0f, 1.0f, 0.0f);
    frame.axis2 = CVector(0.0f, 0.0f, 1.0f);
    frame.position = position;
    return frame;
}
