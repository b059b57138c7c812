/*
 * Decides whether a polygon is seen from its front, and draws a decal list either as copies from
 * tail to head or as originals from head to tail.
 */
#include "render/OpenGLRenderer.h"

#include "decal/DecalSet.h"

bool COpenGLRenderer::FacesCamera(const CPolygon& polygon, const CVertex* vertices, ViewPoint& view)
{
    if (!view.known) {
        view.position = GetViewFrame().position;
        view.known = true;
    }
    // Any corner would do, as all lie in the polygon's plane. A camera exactly in that plane gives
    // 0 and counts as not facing.
    const CVector& corner = vertices[polygon.vertexIndices[0]].position;
    return view.position.Subtract(corner).Dot(polygon.normal) > 0.0f;
}

void COpenGLRenderer::DrawDecals(const CDecalSet& set, bool copies, const CColor* tint, int alpha,
                                 CTexture** lightmaps, CTexture* lightmap)
{
    if (copies) {
        for (const CDecal* decal = set.tail.prev; decal && decal != &set.head; decal = decal->prev)
            if (decal->isCopy)
                DrawPolygons(&decal->polygon, 1, decal->vertices, tint, alpha, lightmaps, nullptr, true, nullptr,
                             lightmap, nullptr);
        return;
    }
    // The head and tail nodes are markers and are not drawn themselves.
    for (const CDecal* decal = set.head.next; decal && decal != &set.tail; decal = decal->next)
        if (!decal->isCopy)
            DrawPolygons(&decal->polygon, 1, decal->vertices, tint, alpha, lightmaps, nullptr, true, nullptr,
                         lightmap, nullptr);
}
