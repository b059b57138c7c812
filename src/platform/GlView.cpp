#include "platform/GlView.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <GL/glx.h>

CGlView::CGlView(int x, int y, int width, int height)
    : Fl_Gl_Window(x, y, width, height)
{
    mode(FL_RGB | FL_ALPHA | FL_DOUBLE | FL_DEPTH | FL_STENCIL);
    // A window is a group that opens itself for children; the dialog's next controls
    // belong to the dialog, not to the view.
    end();
}

bool CGlView::CreateContext()
{
    if (!shown())
        return false;
    make_current();
    return context() != nullptr && glXGetCurrentContext() != nullptr;
}

bool CGlView::CreateCoreContext()
{
    if (!shown())
        return false;
    // A core profile needs its own visual and context: the toolkit makes the window anew.
    if (!(mode() & FL_OPENGL3))
        mode(mode() | FL_OPENGL3);
    return CreateContext();
}

void CGlView::MakeCurrent(bool current)
{
    if (!current) {
        if (shown())
            glXMakeCurrent(fl_display, None, nullptr);
        return;
    }
    if (!shown())
        return;
    make_current();
    // The toolkit skips binding when it believes the context is still current, which
    // is not so after a release above.
    GLXContext context = static_cast<GLXContext>(this->context());
    if (context && glXGetCurrentContext() != context)
        glXMakeCurrent(fl_display, fl_xid(this), context);
}

void CGlView::DeleteContext()
{
    if (context())
        context(nullptr, 1);
}

void CGlView::SwapBuffers()
{
    if (!shown())
        return;
    if (m_capturePending) {
        m_capturePending = false;
        m_capture.resize(static_cast<size_t>(w()) * static_cast<size_t>(h()) * 4);
        GLint alignment = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w(), h(), GL_RGBA, GL_UNSIGNED_BYTE, m_capture.data());
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        m_captured = glGetError() == GL_NO_ERROR;
    }
    swap_buffers();
}

void* CGlView::GetProcAddress(const char* name)
{
    return reinterpret_cast<void*>(glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)));
}

void CGlView::flush()
{
    if (!m_holdFrames)
        Fl_Gl_Window::flush();
}

int CGlView::handle(int event)
{
    switch (event) {
    case FL_PUSH:
        do_callback();
        return 1;
    case FL_RELEASE:
        return 1;
    default:
        return Fl_Gl_Window::handle(event);
    }
}

bool CGlView::TakeCapture(std::vector<uint8_t>& rgba)
{
    if (!m_captured)
        return false;
    m_captured = false;
    rgba.swap(m_capture);
    return true;
}
