#pragma once

#include <cstdint>

#include "demo/Demo.h"
#include "math/ObjectFrame.h"

// "Spin Cube": two copies of the dialog's cube model turning about different axes at
// rates tied to the clock, each orientation accumulated in its own frame.
class CSpinCubeDemo : public CDemo {
public:
    // Places both frames, shows the description and takes the start time.
    void Start(CDemoHost& host) override;
    // Turns A by 0.1 and B by -0.07 degrees per elapsed millisecond, then draws both.
    void Frame(CDemoHost& host) override;
    // Both cubes' axes and, once the view was clicked, the click's ray.
    void DescribeOverlay(const CDemoHost& host, COverlayRecord& record) const override;
    const char* const* KeyHelp() const override;

    const CObjectFrame& GetFrameA() const { return m_frameA; }
    const CObjectFrame& GetFrameB() const { return m_frameB; }

private:
    CObjectFrame m_frameA;
    CObjectFrame m_frameB;
    uint32_t m_lastTime = 0;  // clock at the previous frame, milliseconds
};
