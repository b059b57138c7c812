#pragma once

class CRenderer;

#include <cstdint>

// Where a benchmark or a render draws: a GL surface (offscreen, or a window on the
// display) with a renderer initialised on it and set as g_renderer while the context
// lives.
class CDrawingContext {
public:
    virtual ~CDrawingContext() {}

    // The renderer that draws.
    virtual CRenderer& Active() = 0;
    // After each frame is shown: handles what the surface must (a window's events).
    // False once the run must stop (its window was closed).
    virtual bool FrameShown() { return true; }
    // Keeps the next frame shown for KeptFrame (a window reads it just before the swap;
    // an offscreen buffer always holds the last frame).
    virtual void KeepNextFrame() {}
    // The last frame kept: the view's width * height RGBA pixels, bottom row first; null
    // when none was kept.
    virtual const uint8_t* KeptFrame() = 0;
};
