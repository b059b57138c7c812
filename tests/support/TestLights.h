#pragma once

#include "geometry/LightList.h"

// Appends an enabled white point light of intensity 1 to lights.
inline CLight& AddWhitePointLight(CLightList& lights, const CVector& position, float radius)
{
    CLight& light = *lights.AddLight(true);
    light.position = position;
    light.radius = radius;
    light.color = CColor(255, 255, 255);
    light.intensity = 1.0f;
    light.enabled = 1;
    light.type = 1;
    return light;
}
