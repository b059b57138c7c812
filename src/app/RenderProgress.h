#pragma once

#include <chrono>
#include <cstdio>

#include "demo/HeadlessHost.h"

// The progress of a long --render on a terminal: once a second has passed, one line,
// rewritten in place every half second, "orvane: frame N of M (P%)", ended with a
// newline when the run ends. Silent when out is no terminal or the run ends within the
// first second. A frame allocates nothing. It passes the frames on to a second listener
// when given one (the host has room for one).
class CRenderProgress : public CHeadlessHost::Listener {
public:
    static constexpr double kQuietSeconds = 1.0;    // nothing is shown before this
    static constexpr double kUpdateSeconds = 0.5;   // between two updates of the line

    CRenderProgress(int totalFrames, std::FILE* out, bool terminal, CHeadlessHost::Listener* next = nullptr);

    void LoopStarted(CHeadlessHost& host) override;
    void FrameDrawn(CHeadlessHost& host) override;
    // The line for framesDone frames drawn after seconds, when it is due.
    void Update(int framesDone, double seconds);
    // Ends the line when one was shown.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;

    int m_totalFrames;
    std::FILE* m_out;
    bool m_terminal;
    CHeadlessHost::Listener* m_next;
    int m_frames = 0;
    Clock::time_point m_start;
    bool m_shown = false;
    double m_shownAt = 0.0;
};
