#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/DrawingContext.h"
#include "app/SurfaceRenderer.h"
#include "platform/GlView.h"
#include "render/RendererKind.h"

class Fl_Widget;

// A window of its own on the display, a GL view filling it and a renderer on the view:
// where a --gl window benchmark or render draws, on the display's GL driver (a graphics card's,
// where there is one). Every frame is shown by swapping the view's buffers, as in the
// dialog, without waiting for the display's vertical blank; after each one the window's events are handled, and closing the window (or
// Escape in it) stops the run.
class CWindowContext : public CDrawingContext {
public:
    static constexpr const char* kTitle = "Orvane benchmark";

    // Connects to the display (once). False, with the reason on standard error, without
    // a display.
    static bool OpenDisplay();
    // A window of this size, shown, with a renderer of kind on it; null (the reason on
    // standard error) when the display offers no such GL context. OpenDisplay first.
    static std::unique_ptr<CDrawingContext> Make(int width, int height, ERendererKind kind);

    // Shuts the renderer down and closes the window.
    ~CWindowContext() override;

    CRenderer& Active() override { return m_renderers->Active(); }
    bool FrameShown() override;
    void KeepNextFrame() override { m_view.CaptureNextFrame(); }
    const uint8_t* KeptFrame() override;

private:
    CWindowContext(int width, int height);
    static void OnWindowCallback(Fl_Widget* widget, void* context);

    CGlView m_view;
    std::unique_ptr<CSurfaceRenderer> m_renderers;   // made once the window is shown
    bool m_closed = false;
    std::vector<uint8_t> m_kept;   // the last frame kept
};
