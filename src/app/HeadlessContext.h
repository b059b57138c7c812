#pragma once

#include "platform/OffscreenSurface.h"
#include "render/OpenGLRenderer.h"

// An offscreen surface with its own OpenGL renderer initialised on it and set as
// g_renderer for the context's lifetime: where headless runs draw. The standard
// textures are defined the first time a context is made.
class CHeadlessContext {
public:
    CHeadlessContext(int width, int height);
    CHeadlessContext(const CHeadlessContext&) = delete;
    CHeadlessContext& operator=(const CHeadlessContext&) = delete;
    // Shuts the renderer down and clears g_renderer.
    virtual ~CHeadlessContext();

    COpenGLRenderer& Renderer() { return m_renderer; }
    COffscreenSurface& Surface() { return m_surface; }
    int Width() const { return m_surface.GetWidth(); }
    int Height() const { return m_surface.GetHeight(); }
    // False when OSMesa gave no context (nothing can be drawn).
    bool HasContext() const { return m_surface.HasContext(); }

private:
    COffscreenSurface m_surface;
    COpenGLRenderer m_renderer;
};
