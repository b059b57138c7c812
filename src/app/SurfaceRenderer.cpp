/*
 * Picks one of two renderers, initialises it on a surface and publishes it through g_renderer
 * until destruction.
 */
#include "app/SurfaceRenderer.h"

#include "texture/TextureTable.h"

CSurfaceRenderer::CSurfaceRenderer(CGlSurface& surface, ERendererKind kind) : m_active(&m_fixed)
{
    // The texture table is global and outlives this object, so a later renderer finds it already
    // filled.
    if (g_textureTable.entryCount == 0)
        g_textureTable.DefineStandardTextures();
    if (kind == ERendererKind::kShader) {
        m_shader = std::make_unique<CShaderRenderer>();
        m_active = m_shader.get();
    }
    m_active->Initialize(&surface);
    g_renderer = m_active;
}

CSurfaceRenderer::~CSurfaceRenderer()
{
    m_active->Shutdown();
    // Another renderer may have been published since; its pointer is left alone.
    if (g_renderer == m_active)
        g_renderer = nullptr;
}

bool CSurfaceRenderer::HasContext() const
{
    return m_shader ? m_shader->HasContext() : m_fixed.glContext;
}
