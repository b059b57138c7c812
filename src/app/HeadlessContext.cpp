#include "app/HeadlessContext.h"

#include "texture/TextureTable.h"

CHeadlessContext::CHeadlessContext(int width, int height, ERendererKind kind)
    : m_surface(width, height), m_kind(kind), m_active(&m_renderer)
{
    if (g_textureTable.entryCount == 0)
        g_textureTable.DefineStandardTextures();
    if (kind == ERendererKind::kShader) {
        m_shaderRenderer = std::make_unique<CShaderRenderer>();
        m_active = m_shaderRenderer.get();
    }
    m_active->Initialize(&m_surface);
    g_renderer = m_active;
}

CHeadlessContext::~CHeadlessContext()
{
    m_active->Shutdown();
    if (g_renderer == m_active)
        g_renderer = nullptr;
}
