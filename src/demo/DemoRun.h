#pragma once

#include <memory>

class CDemo;
class CDemoHost;
class CKeyHelpOverlay;
class CTechniqueOverlay;

// One run of a demo, a frame at a time, for front ends whose frames are driven from
// outside (a browser's animation frames) as well as for the blocking loop of RunDemoLoop.
// Begin starts the demo (the overlay reset and attached, the key help made, "Stop"
// enabled, the stopped flag cleared); each Step is one frame (the overlays' BeginFrame,
// the demo's Frame, the host's PumpFrame) and is called while Running; End ends the
// demo and detaches both overlays. The overlay must outlive the run.
class CDemoRun {
public:
    CDemoRun(CDemoHost& host, CDemo& demo, CTechniqueOverlay& overlay);
    CDemoRun(const CDemoRun&) = delete;
    CDemoRun& operator=(const CDemoRun&) = delete;
    // Ends a run that was begun and not ended.
    ~CDemoRun();

    // False (nothing done) while another demo runs on the host, or when already begun.
    bool Begin();
    // True from Begin until the host is stopped.
    bool Running() const;
    void Step();
    // Harmless when not begun or already ended.
    void End();

private:
    CDemoHost& m_host;
    CDemo& m_demo;
    CTechniqueOverlay& m_overlay;
    // On the heap: its text pixel buffer is large for a stack frame of nested handlers.
    std::unique_ptr<CKeyHelpOverlay> m_keyHelp;
    bool m_begun = false;
};
