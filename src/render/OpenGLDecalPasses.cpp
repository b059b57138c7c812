/*
 * Tests whether a polygon is turned to the camera and draws a set's decals one polygon at a time
 * through DrawPolygonCall.
 */
#include "render/OpenGLRenderer.h"

#include "decal/DecalSet.h"

// view.known lets one ViewPoint serve many polygons with a single GetViewFrame call. A camera
// exactly in the polygon's plane does not count as facing it.
bool COpenGLRenderer::FacesCamera(const CPolygon& polygon, const CVertex* vertices, ViewPoint& view)
{
    if (!view.known) {
        view.position = GetViewFrame().position;
        view.known = true;
    }
    const CVector& corner = vertices[polygon.vertexIndices[0]].position;
    return view.position.Subtract(corner).Dot(polygon.normal) > 0.0f;
}

void COpenGLRenderer::DrawDecals(const PolygonCall& host, const CDecalSet& set, bool copies, CTexture* lightmap,
                                 const CLightTile* tile)
{
    PolygonCall call = host;
    call.decalSets = nullptr;
    call.ordinaryPass = true;
    call.lightmapOverride = lightmap;
    call.decalTile = tile;
    if (copies) {
        // Copies run from tail to head, the others below from head to tail; head and tail only
        // mark the ends and are not drawn.
        for (const CDecal* decal = set.tail.prev; decal && decal != &set.head; decal = decal->prev)
            if (decal->isCopy && decal->vertices) {
                call.vertices = decal->vertices;
                DrawPolygonCall(call, &decal->polygon, 1, nullptr, nullptr);
            }
        return;
    }
    for (const CDecal* decal = set.head.next; decal && decal != &set.tail; decal = decal->next)
        if (!decal->isCopy && decal->vertices) {
            call.vertices = decal->vertices;
            DrawPolygonCall(call, &decal->polygon, 1, nullptr, nullptr);
        }
}
