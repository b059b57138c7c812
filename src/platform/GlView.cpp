#include "platform/GlView.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <GL/glx.h>

#include <cstring>
#include <string>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The first line of a drop or paste as a local path: a file: URI loses its scheme and
// host and its %XX escapes are decoded; anything else is taken as a path. Empty when
// the line names no file.
std::string DroppedPath(const char* text, int length)
{
    const char* end = text + length;
    const char* lineEnd = text;
    while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n' && *lineEnd != '\0')
        ++lineEnd;
    std::string line(text, lineEnd);
    static const char kScheme[] = "file://";
    if (line.compare(0, sizeof(kScheme) - 1, kScheme) != 0)
        return line;
    const size_t slash = line.find('/', sizeof(kScheme) - 1);
    if (slash == std::string::npos)
        return std::string();
    std::string path;
    for (size_t i = slash; i < line.size(); ++i) {
        const int high = line[i] == '%' && i + 2 < line.size() ? HexDigit(line[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(line[i + 2]) : -1;
        if (low >= 0) {
            path += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            path += line[i];
        }
    }
    // A decoded NUL would cut the path short when it is opened.
    return path.find('\0') == std::string::npos ? path : std::string();
}

}   // namespace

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

bool CGlView::SetSwapInterval(int frames)
{
    if (!shown() || !context())
        return false;
    const char* extensions = glXQueryExtensionsString(fl_display, fl_screen);
    const std::string names = std::string(" ") + (extensions ? extensions : "") + " ";
    if (names.find(" GLX_EXT_swap_control ") != std::string::npos) {
        using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
        const auto swapInterval = reinterpret_cast<SwapIntervalExt>(GetProcAddress("glXSwapIntervalEXT"));
        swapInterval(fl_display, fl_xid(this), frames);
        return true;
    }
    if (names.find(" GLX_MESA_swap_control ") != std::string::npos) {
        using SwapIntervalMesa = int (*)(unsigned int);
        const auto swapInterval = reinterpret_cast<SwapIntervalMesa>(GetProcAddress("glXSwapIntervalMESA"));
        return swapInterval(static_cast<unsigned int>(frames)) == 0;
    }
    return false;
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
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_LEAVE:
    case FL_DND_RELEASE:
        return 1;
    case FL_PASTE: {
        const std::string path = DroppedPath(Fl::event_text(), Fl::event_length());
        if (!path.empty()) {
            m_droppedPath = path;
            m_dropped = true;
        }
        return 1;
    }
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

void CGlView::PasteClipboard()
{
    Fl::paste(*this, 1);
}

bool CGlView::TakeDroppedFile(std::string& path)
{
    if (!m_dropped)
        return false;
    m_dropped = false;
    path = m_droppedPath;
    return true;
}
