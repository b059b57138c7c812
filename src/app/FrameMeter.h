#pragma once

#include <chrono>
#include <vector>

#include "app/BenchmarkReport.h"
#include "demo/FrameCounts.h"
#include "demo/HeadlessHost.h"
#include "render/RenderCounts.h"

class CDemo;

// Times the frames of one headless run and sums what the engine counted for them: the
// first frame alone, then warm-up frames that are not measured, then the measured ones.
// Room for every time is made up front; a frame allocates nothing.
class CFrameMeter : public CHeadlessHost::Listener {
public:
    CFrameMeter(const CDemo& demo, int warmupFrames, int measuredFrames);

    void LoopStarted(CHeadlessHost& host) override;
    void FrameDrawn(CHeadlessHost& host) override;

    // Frames the run must draw: the first, the warm-up and the measured ones.
    int TotalFrames() const { return 1 + m_warmupFrames + m_measuredFrames; }
    // The run's row of the report (demo name and map left for the caller).
    CBenchmarkReport::Row Result();

private:
    using Clock = std::chrono::steady_clock;

    const CDemo& m_demo;
    int m_warmupFrames;
    int m_measuredFrames;
    int m_frame = 0;              // frames drawn so far
    Clock::time_point m_mark;     // when the frame now drawn began
    CRenderCounts m_rendererMark; // the renderer's counts then
    double m_firstFrame = 0.0;
    std::vector<double> m_times;  // ms of the measured frames
    CFrameCounts m_sums;          // over the measured frames
};
