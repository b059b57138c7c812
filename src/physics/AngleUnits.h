#pragma once

// Degrees in one radian, as the single-precision constant the ball spins are turned with.
constexpr float kDegreesPerRadian = 57.2957763671875f;
