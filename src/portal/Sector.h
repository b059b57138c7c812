#pragma once

#include <memory>

#include "geometry/PolygonTree.h"
#include "math/IndexList.h"
#include "render/PolygonBatchKey.h"

class CDecalSet;
class CLightList;
class CPolygon;
class CRenderer;
class CTexture;
class CVector;
class CVertex;

// A convex cell of a portal map: its polygons (normals pointing inwards), one lightmap
// slot and one decal set per polygon, and the indices of the portals bounding it.
// Polygons index the map's vertex array. Each starts a cache line, so that the fields a
// draw reads, the first ones, lie in one line.
class alignas(64) CSector {
public:
    int polygonCount = 0;
    CPolygon* polygons = nullptr;          // owned
    CTexture** lightmaps = nullptr;        // owned array; textures borrowed from g_textureTable's pool
    int lightmapCount = 0;
    CDecalSet* decalSets = nullptr;        // owned, one per polygon
    int portalCount = 0;
    int* portalIndices = nullptr;          // owned; indices into the map's portals
    int* partnerSectors = nullptr;         // owned, one per polygon: sector of its decalPartner, or -1
    CIndexList collisionVertices;          // vertex indices of the enabled polygons, each once
    CPolygonTree tree;                     // over the polygons and collision vertices; built by Prepare
    // Names the polygons for the renderer's batch of them; a new one at Allocate and Prepare.
    std::shared_ptr<CPolygonBatchKey> batchKey;

    CSector() {}
    CSector(const CSector&) = delete;
    CSector& operator=(const CSector&) = delete;
    virtual ~CSector();

    // Replaces the contents: polygonCount default polygons (index and decalSetIndex =
    // their position; white colour when colored), as many empty decal sets, partner
    // entries -1, portalCount unset portal indices, lightmapCount textures from
    // g_textureTable.NewTexture. A count of 0 creates no array.
    void Allocate(int polygonCount, int portalCount, int lightmapCount, bool colored);
    // Gives everything back: collision nodes to the pool, lightmaps to the texture pool,
    // arrays deleted; counts 0.
    void Free();
    // Planes of all polygons (and texture axes of textured portal surfaces), then the
    // collision vertices in first-use order over the enabled polygons, then the tree over
    // both (for the map's ray and sphere queries, which pass a vertex count of 0).
    void Prepare(const CVertex* vertices);
    CPolygon* GetPolygon(int i) const;
    // True when point lies on the inner side of, or on, every polygon's plane.
    bool Contains(const CVector& point, const CVertex* vertices) const;
    // True when point lies strictly on the inner side of every polygon's plane (false for
    // a polygon without corners or plane).
    bool ContainsStrictly(const CVector& point, const CVertex* vertices) const;
    // All polygons in one ordinary DrawPolygons call with lightmaps, decals and lights, as
    // the renderer's batch of them (CRenderer::DrawPolygonBatch).
    void Draw(const CVertex* vertices, CRenderer* renderer, CLightList* lights) const;
    // Polygons first .. first + count - 1 so, from the same batch.
    void DrawRun(const CVertex* vertices, CRenderer* renderer, CLightList* lights, int first, int count) const;
    // The lit lightmaps of that call made ahead (CRenderer::PrepareLights).
    void PrepareLights(const CVertex* vertices, CRenderer* renderer, CLightList* lights) const;
};
