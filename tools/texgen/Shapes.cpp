/*
 * SegmentDistance gives a distance that Band can turn into coverage for a soft line.
 */
#include "Shapes.h"

#include <cmath>

#include "Noise.h"

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax;
    const float dy = by - ay;
    const float lengthSquared = dx * dx + dy * dy;
    // Coinciding ends give t = 0, the distance to a, without dividing by zero.
    float t = lengthSquared > 0.0f ? ((px - ax) * dx + (py - ay) * dy) / lengthSquared : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return std::hypot(px - (ax + dx * t), py - (ay + dy * t));
}

float Band(float distance, float halfWidth, float soft) { return 1.0f - SmoothStep(halfWidth, halfWidth + soft, distance); }
