#pragma once

#include <cstdint>

#include "demo/Demo.h"
#include "math/ObjectFrame.h"
#include "math/Vector.h"
#include "physics/BallTraceLog.h"

// "Rolling Ball": two balls of different sizes roll on the plane y = 0 inside the square
// -10 <= x <= 10, 10 <= z <= 30, bounce off its sides by coordinate comparisons only,
// and are drawn a second time with the camera mirrored in y = 0 as their reflection.
class CRollingBallDemo : public CDemo {
public:
    struct CRollingBall {
        float radius;
        CObjectFrame frame;  // position is the centre, at height radius
        CVector velocity;    // world units per millisecond, y = 0
    };
    static constexpr int kBallCount = 2;

    // Shows the description, places both balls and the camera, takes the start time.
    void Start(CDemoHost& host) override;
    // Moves, bounces and turns both balls by the milliseconds since the last frame (no
    // minimum step), then draws them directly and mirrored.
    void Frame(CDemoHost& host) override;
    // Each ball's path of the last frame and the sides it bounced off.
    void DescribeOverlay(const CDemoHost& host, COverlayRecord& record) const override;
    const char* const* KeyHelp() const override;

    const CRollingBall& GetBall(int i) const { return m_balls[i]; }
    // Ball i's last frames: one step each, a face contact for each side bounced off.
    const CBallTraceLog& GetTraceLog(int i) const { return m_traceLogs[i]; }
    const CObjectFrame& GetCamera() const { return m_camera; }

private:
    void Advance(CRollingBall& ball, float elapsed, CBallTrace& trace) const;
    void DrawBalls(CDemoHost& host) const;

    CRollingBall m_balls[kBallCount];
    CBallTraceLog m_traceLogs[kBallCount];
    CObjectFrame m_camera;
    uint32_t m_previous = 0;
};
