#pragma once

#include <cstdint>

#include "demo/Demo.h"
#include "math/ObjectFrame.h"
#include "physics/BallState.h"
#include "physics/BallTraceLog.h"

// The ball of "Click Screen": its parameters for AdvanceBall and LaunchBall.
constexpr float kClickScreenGravity = 0.008f;      // per elapsed millisecond
constexpr float kClickScreenBallRadius = 3.0f;
constexpr float kClickScreenInverseRadius = 0.33333334f;  // one over the radius, for the spin
constexpr float kClickScreenLaunchDistance = 10.0f;  // start distance from the eye and launch speed
// The ball advances only once more than this many milliseconds have passed.
constexpr uint32_t kClickScreenMinStepMs = 10;

// "Click Screen": a ball of radius 3 falls, bounces and rolls in the room model, colliding
// with its faces, edges and vertices; every click into the view launches it from the eye
// along the clicked ray. A flattened half-transparent black ball on the floor is its shadow.
class CClickScreenDemo : public CDemo {
public:
    // Shows the description, puts the ball at rest at its start, takes the start time.
    void Start(CDemoHost& host) override;
    // Launches the ball on a pending click, advances it once more than 10 ms have
    // accumulated, and draws the room, the ball and its shadow.
    void Frame(CDemoHost& host) override;
    // The last ball step's path, contacts and sub-steps.
    void DescribeOverlay(const CDemoHost& host, COverlayRecord& record) const override;
    const char* const* KeyHelp() const override;

    const CBallState& GetBall() const { return m_ball; }
    // What the last ball steps did.
    const CBallTraceLog& GetTraceLog() const { return m_traceLog; }
    const CObjectFrame& GetShadowFrame() const { return m_shadowFrame; }

private:
    void Draw(CDemoHost& host) const;

    CBallState m_ball;
    CBallTraceLog m_traceLog;
    CObjectFrame m_shadowFrame;
    uint32_t m_previous = 0;
};
