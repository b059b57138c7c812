/*
 * The surface is built first, because the renderers take it in their constructor.
 */
#include "app/HeadlessContext.h"

CHeadlessContext::CHeadlessContext(int width, int height, ERendererKind kind)
    : m_surface(width, height), m_kind(kind), m_renderers(m_surface, kind)
{
}
