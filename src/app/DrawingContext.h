#pragma once

class CRenderer;

// Where a benchmark run draws: a GL surface (offscreen, or a window on the display) with
// a renderer initialised on it and set as g_renderer while the context lives.
class CDrawingContext {
public:
    virtual ~CDrawingContext() {}

    // The renderer that draws.
    virtual CRenderer& Active() = 0;
    // After each frame is shown: handles what the surface must (a window's events).
    // False once the run must stop (its window was closed).
    virtual bool FrameShown() { return true; }
};
