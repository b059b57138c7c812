/*
 * Counts drawn frames and passes the host's calls on to the next listener whether or not a line is
 * shown. FrameDrawn measures the time and Update decides from its arguments whether a line is due.
 */
#include "app/RenderProgress.h"

CRenderProgress::CRenderProgress(int totalFrames, std::FILE* out, bool terminal, CHeadlessHost::Listener* next)
    : m_totalFrames(totalFrames), m_out(out), m_terminal(terminal), m_next(next), m_start(Clock::now())
{
}

void CRenderProgress::LoopStarted(CHeadlessHost& host)
{
    m_frames = 0;
    m_start = Clock::now();
    if (m_next)
        m_next->LoopStarted(host);
}

void CRenderProgress::FrameDrawn(CHeadlessHost& host)
{
    ++m_frames;
    if (m_terminal)
        Update(m_frames, std::chrono::duration<double>(Clock::now() - m_start).count());
    if (m_next)
        m_next->FrameDrawn(host);
}

void CRenderProgress::Update(int framesDone, double seconds)
{
    // After a line at 1.0 s, a call at 1.4 s is skipped and one at 1.5 s prints.
    if (!m_terminal || seconds < kQuietSeconds || (m_shown && seconds - m_shownAt < kUpdateSeconds))
        return;
    // 100LL makes the product 64 bits wide; as an int it would overflow above 21,474,836 frames.
    const int percent = m_totalFrames > 0 ? static_cast<int>(100LL * framesDone / m_totalFrames) : 100;
    std::fprintf(m_out, "\rorvane: frame %d of %d (%d%%)", framesDone, m_totalFrames, percent);
    std::fflush(m_out);
    m_shown = true;
    m_shownAt = seconds;
}

void CRenderProgress::Finish()
{
    if (!m_shown)
        return;
    std::fprintf(m_out, "\rorvane: frame %d of %d (100%%)\n", m_totalFrames, m_totalFrames);
    std::fflush(m_out);
    // A second Finish then prints nothing.
    m_shown = false;
}
