/*
 * Renders OpenGL into a block of memory through OSMesa, with no window or display. Either create
 * call makes the context on first use and binds it to m_buffer, whose size is fixed at
 * construction. Drawing lands directly in that buffer, so presenting a frame only waits for
 * rendering to finish.
 */
#include "platform/OffscreenSurface.h"

#include <GL/osmesa.h>

#include <algorithm>

namespace {

constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;
constexpr int kBytesPerPixel = 4;

// A zero or negative size becomes 1, so a 0 by -5 request still gets a 1 * 1 * 4 = 4 byte buffer.
int ClampSize(int size) { return std::clamp(size, 1, COffscreenSurface::kMaxSize); }

}  // namespace

COffscreenSurface::COffscreenSurface(int width, int height)
    : m_width(ClampSize(width)),
      m_height(ClampSize(height)),
      m_buffer(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * kBytesPerPixel, 0)
{
}

// The context goes first, while the buffer it draws into still exists.
COffscreenSurface::~COffscreenSurface() { DeleteContext(); }

bool COffscreenSurface::CreateContext()
{
    // An existing context is kept and bound again, so repeated calls leak nothing.
    if (!m_context)
        m_context = OSMesaCreateContextExt(OSMESA_RGBA, kDepthBits, kStencilBits, 0, nullptr);
    return MakeContextCurrent();
}

bool COffscreenSurface::CreateCoreContext()
{
    if (!m_context) {
        // Name and value pairs ended by a 0; they ask for a 3.3 core profile.
        const int attributes[] = {OSMESA_FORMAT,
                                  OSMESA_RGBA,
                                  OSMESA_DEPTH_BITS,
                                  kDepthBits,
                                  OSMESA_STENCIL_BITS,
                                  kStencilBits,
                                  OSMESA_PROFILE,
                                  OSMESA_CORE_PROFILE,
                                  OSMESA_CONTEXT_MAJOR_VERSION,
                                  3,
                                  OSMESA_CONTEXT_MINOR_VERSION,
                                  3,
                                  0};
        m_context = OSMesaCreateContextAttribs(attributes, nullptr);
    }
    return MakeContextCurrent();
}

bool COffscreenSurface::MakeContextCurrent()
{
    if (!m_context)
        return false;
    if (!OSMesaMakeCurrent(m_context, m_buffer.data(), GL_UNSIGNED_BYTE, m_width, m_height)) {
        // A context that cannot be bound is destroyed, so the next create call starts afresh.
        DeleteContext();
        return false;
    }
    return true;
}

// Passing false releases whichever context is current, even another surface's; passing true
// without a context changes nothing.
void COffscreenSurface::MakeCurrent(bool current)
{
    if (current && m_context)
        OSMesaMakeCurrent(m_context, m_buffer.data(), GL_UNSIGNED_BYTE, m_width, m_height);
    else if (!current)
        OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
}

void COffscreenSurface::DeleteContext()
{
    if (!m_context)
        return;
    // Unbinds only its own context before destroying it, leaving another surface's binding alone.
    if (OSMesaGetCurrentContext() == m_context)
        OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    OSMesaDestroyContext(m_context);
    m_context = nullptr;
}

void COffscreenSurface::SwapBuffers()
{
    // glFinish acts on the current context, so this surface's must be current for its pixels to be
    // complete.
    if (m_context)
        glFinish();
}

void* COffscreenSurface::GetProcAddress(const char* name)
{
    return name ? reinterpret_cast<void*>(OSMesaGetProcAddress(name)) : nullptr;
}
