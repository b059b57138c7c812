#pragma once

#include <memory>

#include "platform/OffscreenSurface.h"
#include "render/OpenGLRenderer.h"
#include "render/RendererKind.h"
#include "render/ShaderRenderer.h"

// An offscreen surface with its own renderer of the given kind initialised on it and set
// as g_renderer for the context's lifetime: where headless runs draw. The standard
// textures are defined the first time a context is made.
class CHeadlessContext {
public:
    explicit CHeadlessContext(int width, int height, ERendererKind kind = ERendererKind::kFixed);
    CHeadlessContext(const CHeadlessContext&) = delete;
    CHeadlessContext& operator=(const CHeadlessContext&) = delete;
    // Shuts the renderer down and clears g_renderer.
    virtual ~CHeadlessContext();

    // The renderer that draws.
    CRenderer& Active() { return *m_active; }
    ERendererKind Kind() const { return m_kind; }
    // The fixed-function renderer (initialised only when it is the one that draws).
    COpenGLRenderer& Renderer() { return m_renderer; }
    COffscreenSurface& Surface() { return m_surface; }
    int Width() const { return m_surface.GetWidth(); }
    int Height() const { return m_surface.GetHeight(); }
    // False when OSMesa gave no context (nothing can be drawn).
    bool HasContext() const { return m_surface.HasContext(); }

private:
    COffscreenSurface m_surface;
    ERendererKind m_kind;
    COpenGLRenderer m_renderer;
    std::unique_ptr<CShaderRenderer> m_shaderRenderer;
    CRenderer* m_active;
};
