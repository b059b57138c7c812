#pragma once

#include "app/DrawingContext.h"
#include "app/SurfaceRenderer.h"
#include "platform/OffscreenSurface.h"
#include "render/RendererKind.h"

// An offscreen surface with its own renderer of the given kind initialised on it and set
// as g_renderer for the context's lifetime: where headless runs draw. The standard
// textures are defined the first time a context is made.
class CHeadlessContext : public CDrawingContext {
public:
    explicit CHeadlessContext(int width, int height, ERendererKind kind = ERendererKind::kFixed);
    CHeadlessContext(const CHeadlessContext&) = delete;
    CHeadlessContext& operator=(const CHeadlessContext&) = delete;

    // The renderer that draws.
    CRenderer& Active() override { return m_renderers.Active(); }
    const uint8_t* KeptFrame() override { return m_surface.GetPixels(); }
    ERendererKind Kind() const { return m_kind; }
    // The fixed-function renderer (initialised only when it is the one that draws).
    COpenGLRenderer& Renderer() { return m_renderers.Fixed(); }
    COffscreenSurface& Surface() { return m_surface; }
    int Width() const { return m_surface.GetWidth(); }
    int Height() const { return m_surface.GetHeight(); }
    // False when OSMesa gave no context (nothing can be drawn).
    bool HasContext() const { return m_surface.HasContext(); }

private:
    COffscreenSurface m_surface;
    ERendererKind m_kind;
    CSurfaceRenderer m_renderers;   // after the surface: shut down before it goes
};
