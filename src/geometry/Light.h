#pragma once

#include <cstdint>

#include "math/Color.h"
#include "math/Vector.h"

// A point light; every light is a list node. Fields other than color are unset on a
// new node and kept as they were on a node taken from the pool.
class CLight {
public:
    float radius;
    CVector position;
    CColor color;
    float intensity;
    uint8_t enabled;
    int type;               // 1 = point light
    CLight* prev = nullptr;
    CLight* next = nullptr;

    virtual ~CLight() {}
};
