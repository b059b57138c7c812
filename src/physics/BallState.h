#pragma once

#include "math/ObjectFrame.h"
#include "math/Vector.h"

// A bouncing ball: its drawn orientation and centre, its velocity and the spin it turns
// with between contacts. Velocity is in world units per velocity time unit (62.5 ms);
// spinRate is in degrees per velocity time unit.
class CBallState {
public:
    CObjectFrame frame;  // axes only ever turn; position is the centre
    CVector velocity;
    CVector spinAxis;
    float spinRate;

    // At rest at (10, 0, -10) with identity axes, turning at 0.2 about the vertical.
    CBallState()
        : velocity(0.0f, 0.0f, 0.0f), spinAxis(0.0f, 1.0f, 0.0f), spinRate(0.2f)
    {
        frame.axis0 = CVector(1.0f, 0.0f, 0.0f);
        frame.axis1 = CVector(0.0f, 1.0f, 0.0f);
        frame.axis2 = CVector(0.0f, 0.0f, 1.0f);
        frame.position = CVector(10.0f, 0.0f, -10.0f);
    }
    virtual ~CBallState() {}
};
