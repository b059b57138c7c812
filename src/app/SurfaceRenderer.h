#pragma once

#include <memory>

#include "render/OpenGLRenderer.h"
#include "render/RendererKind.h"
#include "render/ShaderRenderer.h"

class CGlSurface;

// A renderer of the chosen kind initialised on a surface (which makes its context) and
// set as g_renderer while it lives. The standard textures are defined the first time one
// is made.
class CSurfaceRenderer {
public:
    // surface must outlive this object.
    CSurfaceRenderer(CGlSurface& surface, ERendererKind kind);
    CSurfaceRenderer(const CSurfaceRenderer&) = delete;
    CSurfaceRenderer& operator=(const CSurfaceRenderer&) = delete;
    // Shuts the renderer down and clears g_renderer.
    ~CSurfaceRenderer();

    // The renderer that draws.
    CRenderer& Active() { return *m_active; }
    // The fixed-function renderer (initialised only when it is the one that draws).
    COpenGLRenderer& Fixed() { return m_fixed; }
    // False when the surface gave the renderer no context.
    bool HasContext() const;

private:
    COpenGLRenderer m_fixed;
    std::unique_ptr<CShaderRenderer> m_shader;
    CRenderer* m_active;
};
