#pragma once

#include <cstdint>

#include "physics/BallState.h"

class CBallTrace;
class CSphereQuery;

// Displacement per velocity unit and elapsed millisecond (the velocity time unit is 62.5 ms).
constexpr float kBallTimeScale = 0.016f;
// The velocity's component along a contact normal is multiplied by 1 - 1.8 = -0.8.
constexpr float kBallBounceFactor = 1.8f;
// The contact fraction is reset to this before each query; no contact lies at or above it.
constexpr float kBallNoHitFraction = 100.0f;
// Sub-steps (contacts resolved) per frame at most. A corner of a room needs three, so
// sixteen leave a wide margin while bounding a frame whose contacts make no progress
// (a contact at fraction 0 whose bounce leads into another at fraction 0).
constexpr int kMaxBallSubSteps = 16;

// Advances the ball by one frame of elapsedMs milliseconds: gravity (per millisecond) once
// on the velocity, then sub-steps of swept motion against query (null = free motion),
// each contact bouncing the velocity and setting the spin (spinRate = tangential speed x
// inverseRadius x kDegreesPerRadian, multiplied in that order), until the
// frame's motion is used up, a sub-step has no contact, or kMaxBallSubSteps contacts
// have been resolved (the rest of the frame's motion is then dropped). A trace, when
// given, records the sub-steps, contacts and path of this frame.
void AdvanceBall(CBallState& ball, uint32_t elapsedMs, float gravity, float radius, float inverseRadius,
                 const CSphereQuery* query, CBallTrace* trace = nullptr);

// Puts the ball at eye + dir x k moving with velocity dir x k; orientation and spin stay.
void LaunchBall(CBallState& ball, const CVector& eye, const CVector& dir, float k);
