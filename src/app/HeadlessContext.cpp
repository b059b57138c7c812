/*
 * Sets up textures, renderer and the global pointer in that order, and releases the renderer on
 * destruction.
 */
#include "app/HeadlessContext.h"

#include "texture/TextureTable.h"

CHeadlessContext::CHeadlessContext(int width, int height) : m_surface(width, height)
{
    if (g_textureTable.entryCount == 0)
        g_textureTable.DefineStandardTextures();
    m_renderer.Initialize(&m_surface);
    g_renderer = &m_renderer;
}

CHeadlessContext::~CHeadlessContext()
{
    m_renderer.Shutdown();
    // A context made later may have set g_renderer to its own renderer, which then stays in place.
    if (g_renderer == &m_renderer)
        g_renderer = nullptr;
}
