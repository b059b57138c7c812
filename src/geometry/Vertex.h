#pragma once

#include "math/Color.h"
#include "math/Vector.h"

// A position in its owner's coordinates and a colour (white by default).
class CVertex {
public:
    CVector position;
    CColor color;

    virtual ~CVertex() {}
};
