/*
 * Expresses mesh and batch drawing through the virtual DrawPolygons, so a renderer that overrides
 * only that method gets both.
 */
#include "render/Renderer.h"

#include "geometry/Mesh.h"
#include "geometry/Polygon.h"

CRenderer* g_renderer = nullptr;

void CRenderer::DrawMesh(const CMesh* mesh, const CColor* tint, int alpha)
{
    if (!mesh)
        return;
    DrawPolygons(mesh->polygons, mesh->polygonCount, mesh->vertices, tint, alpha, nullptr, nullptr, true, nullptr,
                 nullptr, nullptr);
}

void CRenderer::DrawPolygonBatch(const std::shared_ptr<CPolygonBatchKey>& /*key*/, const CPolygon* polygons,
                                 int /*polygonCount*/, int first, int count, const CVertex* vertices,
                                 CTexture** lightmaps, CDecalSet* decalSets, CLightList* lights)
{
    // Only the polygon pointer moves by first: vertices, lightmaps and decal sets are indexed from
    // within each polygon.
    DrawPolygons(polygons + first, count, vertices, nullptr, 255, lightmaps, decalSets, true, lights, nullptr,
                 nullptr);
}
