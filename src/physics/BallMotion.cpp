/*
 * Moves a bouncing ball through one frame of time. Gravity is applied once, then the motion is
 * swept in sub-steps: each contact places the ball where it touches, bounces its velocity, derives
 * a new spin and leaves a smaller share of the frame for the next sweep. The axes are checked for
 * drift once per call, after the last sub-step.
 */
#include "physics/BallMotion.h"

#include <cmath>

#include "math/FrameDrift.h"
#include "physics/AngleUnits.h"
#include "physics/BallTrace.h"
#include "physics/SphereQuery.h"

namespace {

void MoveBall(CBallState& ball, uint32_t elapsedMs, float gravity, float radius, float inverseRadius,
              const CSphereQuery* query, CBallTrace* trace)
{
    const float e = static_cast<float>(elapsedMs);
    float remaining = 1.0f;
    float fraction = kBallNoHitFraction;
    ball.velocity.y = ball.velocity.y - e * gravity;
    if (trace != nullptr)
        trace->Begin(ball.frame.position);

    for (int subStep = 0; subStep < kMaxBallSubSteps; ++subStep) {
        const CVector step = ball.velocity.Scale(e * remaining * kBallTimeScale);
        CVector normal;
        EContactFeature feature = EContactFeature::kFace;
        if (trace != nullptr)
            trace->AddSubStep();
        if (query == nullptr || !query->Sweep(ball.frame.position, step, radius, fraction, normal, feature)) {
            ball.frame.position = ball.frame.position.Add(step);
            if (trace != nullptr)
                trace->AddEnd(ball.frame.position);
            ball.frame.Rotate(e * remaining * ball.spinRate * kBallTimeScale, ball.spinAxis);
            return;
        }

        const float t = fraction;
        ball.frame.position = ball.frame.position.Add(step.Scale(t));
        if (trace != nullptr)
            trace->AddContact(feature, ball.frame.position, normal, radius, t);
        // Only the part along the normal changes: velocity (3, -10, 0) on a floor with normal (0,
        // 1, 0) has 18 added to y and becomes (3, 8, 0).
        ball.velocity = ball.velocity.Add(normal.Scale(-kBallBounceFactor * ball.velocity.Dot(normal)));
        const CVector tangential = ball.velocity.Add(normal.Scale(-ball.velocity.Dot(normal)));
        // Rotate turns clockwise about its axis, so this order of the product makes the ball roll
        // the way it slides: (3, 0, 0) x (0, 1, 0) = (0, 0, 3). Without tangential motion the axis
        // is zero and Rotate does nothing.
        ball.spinAxis = tangential.Cross(normal);
        ball.spinRate = std::sqrt(tangential.Dot(tangential)) * inverseRadius * kDegreesPerRadian;
        // The turn up to the contact takes t of the whole frame's time, not of what is left.
        ball.frame.Rotate(e * t * ball.spinRate * kBallTimeScale, ball.spinAxis);

        // t is a share of this sub-step, not of the frame: contacts at 0.25 and then 0.5 leave
        // 0.75 and then 0.375.
        remaining = remaining - t * remaining;
        fraction = kBallNoHitFraction;
        if (remaining <= 0.0f)
            return;
    }
}

}  // namespace

void AdvanceBall(CBallState& ball, uint32_t elapsedMs, float gravity, float radius, float inverseRadius,
                 const CSphereQuery* query, CBallTrace* trace)
{
    MoveBall(ball, elapsedMs, gravity, radius, inverseRadius, query, trace);
    // The spin's turns accumulate in the ball's frame; rounding would shrink and skew it.
    KeepOrthonormal(ball.frame);
}

void LaunchBall(CBallState& ball, const CVector& eye, const CVector& dir, float k)
{
    ball.frame.position = eye.Add(dir.Scale(k));
    ball.velocity = dir.Scale(k);
}
