#pragma once

#include "math/Vector.h"

// Placement of an object or camera: three axes (the columns of the object-to-world
// rotation) and a position. A camera looks along axis2. The default constructor leaves
// all twelve components unset.
class CObjectFrame {
public:
    CVector axis0;
    CVector axis1;
    CVector axis2;
    CVector position;

    CObjectFrame() {}
    CObjectFrame(const CObjectFrame& other) { CopyFrom(other); }
    CObjectFrame& operator=(const CObjectFrame& other) { return CopyFrom(other); }
    virtual ~CObjectFrame() {}

    CObjectFrame& CopyFrom(const CObjectFrame& other);
    // Turns the three axes by degrees about the direction (ax, ay, az); a zero axis
    // changes nothing. Clockwise seen from the tip of the axis. Position unchanged.
    void Rotate(float degrees, float ax, float ay, float az);
    void Rotate(float degrees, const CVector& axis);
    // other expressed in this frame's coordinates; neither frame changes.
    CObjectFrame ToLocal(const CObjectFrame& other) const;
    // This frame mirrored in the plane through planePoint (normal taken as unit), the
    // plane shifted by offset towards the side the position lies on.
    CObjectFrame Reflected(const CVector& planePoint, const CVector& planeNormal, float offset) const;
};

// A frame with the world axes (1, 0, 0), (0, 1, 0), (0, 0, 1) at position.
CObjectFrame IdentityFrameAt(const CVector& position);
