/*
 * Measures each frame as the time and renderer counts between two marks, and turns the measured
 * frames into one report row. LoopStarted sets the first mark, FrameDrawn reads the distance from
 * it and sets the next, and Result averages the sums once the run is over.
 */
#include "app/FrameMeter.h"

#include "demo/Demo.h"
#include "render/Renderer.h"

CFrameMeter::CFrameMeter(const CDemo& demo, int warmupFrames, int measuredFrames)
    : m_demo(demo), m_warmupFrames(warmupFrames), m_measuredFrames(measuredFrames)
{
    m_times.reserve(static_cast<size_t>(measuredFrames));
}

void CFrameMeter::LoopStarted(CHeadlessHost& host)
{
    // The clock is read last, so fetching the counts is not charged to the first frame.
    m_rendererMark = host.GetRenderer()->GetCounts();
    m_mark = Clock::now();
}

void CFrameMeter::FrameDrawn(CHeadlessHost& host)
{
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - m_mark).count();
    const CRenderCounts renderer = host.GetRenderer()->GetCounts();
    // With 10 warm-up and 100 measured frames, frame 0 is kept apart, 1 to 10 are skipped, 11 to
    // 110 are stored, and later ones are ignored.
    if (m_frame == 0) {
        m_firstFrame = ms;
    } else if (m_frame > m_warmupFrames && static_cast<int>(m_times.size()) < m_measuredFrames) {
        m_times.push_back(ms);
        CFrameCounts counts;
        // The demo reports this frame alone, into fresh counts. The renderer's counts are running
        // totals, so the mark is subtracted from them below.
        m_demo.CountFrame(counts);
        m_sums.sectorsVisited += counts.sectorsVisited;
        m_sums.walks += counts.walks;
        m_sums.mirrorPasses += counts.mirrorPasses;
        m_sums.lightPasses += renderer.lightPasses - m_rendererMark.lightPasses;
        m_sums.framebufferBinds += renderer.framebufferBinds - m_rendererMark.framebufferBinds;
        m_sums.drawCalls += renderer.drawCalls - m_rendererMark.drawCalls;
    }
    ++m_frame;
    // Moved after warm-up frames too, or the first measured frame would include their counts.
    // Restarting the clock last keeps the meter's own work out of the next frame's time.
    m_rendererMark = renderer;
    m_mark = Clock::now();
}

CBenchmarkReport::Row CFrameMeter::Result()
{
    CBenchmarkReport::Row row;
    row.firstFrame = m_firstFrame;
    // A frame number counted from 0: 10 warm-up frames give 11.
    row.firstMeasured = 1 + m_warmupFrames;
    row.frameMs = m_times;
    row.times = CFrameStatistics::Of(m_times);
    // With no measured frames the divisor is 1, so the averages come out as 0 instead of dividing
    // by zero.
    const double frames = m_times.empty() ? 1.0 : static_cast<double>(m_times.size());
    row.sectorsVisited = static_cast<double>(m_sums.sectorsVisited) / frames;
    row.walks = static_cast<double>(m_sums.walks) / frames;
    row.mirrorPasses = static_cast<double>(m_sums.mirrorPasses) / frames;
    row.lightPasses = static_cast<double>(m_sums.lightPasses) / frames;
    row.framebufferBinds = static_cast<double>(m_sums.framebufferBinds) / frames;
    row.drawCalls = static_cast<double>(m_sums.drawCalls) / frames;
    return row;
}
