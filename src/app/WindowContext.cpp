/*
 * Opens a window whose GL view serves as a drawing context for runs outside the dialog. Make
 * builds the window, shows it and only then puts a renderer on it; the run then calls FrameShown
 * after each frame to handle events and learn whether to go on.
 */
#include "app/WindowContext.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <string>

#include "app/ErrorMessage.h"
#include "platform/DisplayConnection.h"

bool CWindowContext::OpenDisplay()
{
    std::string display;
    if (!OpenDisplayEndingOnLoss(display))
        return TellError(display.empty() ? "--gl window needs a display, and DISPLAY is not set"
                                         : "--gl window cannot open the display " + display);
    return true;
}

std::unique_ptr<CDrawingContext> CWindowContext::Make(int width, int height, ERendererKind kind)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<CWindowContext> context(new CWindowContext(width, height));
    if (!context->m_view.can_do()) {
        TellError(std::string("the display ") + XDisplayString(fl_display) +
                  " offers no OpenGL window (no GLX visual with RGBA, depth and stencil buffers)");
        return nullptr;
    }
    context->m_view.show();
    // The renderer makes its GL context on the view, which needs a window that already exists on
    // the display.
    context->m_view.wait_for_expose();
    context->m_renderers = std::make_unique<CSurfaceRenderer>(context->m_view, kind);
    if (!context->m_renderers->HasContext()) {
        TellError(std::string("the display ") + XDisplayString(fl_display) + " gave the window no " +
                  (kind == ERendererKind::kShader ? "OpenGL 3.3 core-profile context" : "OpenGL context"));
        return nullptr;
    }
    // Frames are not held to the display's refresh rate.
    context->m_view.SetSwapInterval(0);
    return context;
}

CWindowContext::CWindowContext(int width, int height) : m_view(0, 0, width, height)
{
    m_view.label(kTitle);
    m_view.HoldFrames(true);
    m_view.callback(OnWindowCallback, this);
}

CWindowContext::~CWindowContext()
{
    // The renderer shuts down while its window still exists; hiding first would take the surface
    // away from under it.
    m_renderers.reset();
    m_view.hide();
    // No event loop need follow, so the hide request is sent now.
    Fl::flush();
}

bool CWindowContext::FrameShown()
{
    // Handling events may run OnWindowCallback, so m_closed is read only afterwards.
    Fl::check();
    return !m_closed && m_view.shown();
}

const uint8_t* CWindowContext::KeptFrame()
{
    m_view.TakeCapture(m_kept);
    return m_kept.empty() ? nullptr : m_kept.data();
}

void CWindowContext::OnWindowCallback(Fl_Widget* /*widget*/, void* context)
{
    // The view calls back for a click into it too; the window's close request and Escape
    // end the run.
    if (Fl::event() != FL_PUSH)
        static_cast<CWindowContext*>(context)->m_closed = true;
}
