/*
 * Ties a WebGL 2 context to the canvas matched by a selector. CreateCoreContext makes it and sets
 * it current, and DeleteContext, also run by the destructor, ends it; a handle of 0 means there is
 * none.
 */
#include "web/CanvasSurface.h"

CCanvasSurface::CCanvasSurface(const char* selector) : m_selector(selector) {}

CCanvasSurface::~CCanvasSurface() { DeleteContext(); }

int CCanvasSurface::GetWidth() const
{
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(m_selector.c_str(), &width, &height);
    return width;
}

int CCanvasSurface::GetHeight() const
{
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(m_selector.c_str(), &width, &height);
    return height;
}

bool CCanvasSurface::CreateCoreContext()
{
    // Creating again replaces the old context, whose handle would otherwise be overwritten.
    DeleteContext();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = true;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    // The browser may discard the drawing buffer after showing it, so pixels must be read back
    // before the animation frame returns.
    attributes.preserveDrawingBuffer = false;
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.failIfMajorPerformanceCaveat = false;
    m_context = emscripten_webgl_create_context(m_selector.c_str(), &attributes);
    // Failure is reported as zero or a negative code; storing 0 keeps HasContext a plain test.
    if (m_context <= 0) {
        m_context = 0;
        return false;
    }
    emscripten_webgl_make_context_current(m_context);
    return true;
}

void CCanvasSurface::MakeCurrent(bool current)
{
    if (m_context > 0)
        emscripten_webgl_make_context_current(current ? m_context : 0);
}

void CCanvasSurface::DeleteContext()
{
    if (m_context <= 0)
        return;
    emscripten_webgl_destroy_context(m_context);
    m_context = 0;
}
