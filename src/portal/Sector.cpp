/*
 * Owns a sector's polygons, decal sets, portal indices and lightmaps, and answers whether a point
 * lies inside it. Allocate makes the arrays, the caller fills them in, and Prepare then derives
 * the planes, collision vertices and tree from them. The containment tests rely on those planes,
 * so Prepare must run again after the geometry changes. Drawing hands the arrays to the renderer
 * along with a batch key that is replaced whenever the contents are rebuilt.
 */
#include "portal/Sector.h"

#include "decal/DecalSet.h"
#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "render/Renderer.h"
#include "texture/TextureTable.h"

CSector::~CSector() { Free(); }

void CSector::Allocate(int polygonCount_, int portalCount_, int lightmapCount_, bool colored)
{
    // Resets all counts and pointers first, so a count of zero or less below leaves its array null
    // and its count 0.
    Free();
    batchKey = std::make_shared<CPolygonBatchKey>();
    if (polygonCount_ > 0) {
        polygonCount = polygonCount_;
        polygons = new CPolygon[polygonCount_];
        for (int i = 0; i < polygonCount_; ++i) {
            // Each polygon gets the decal set with its own index, so both arrays have the same
            // length.
            polygons[i].decalSetIndex = i;
            polygons[i].index = i;
            if (colored) {
                polygons[i].hasColor = 1;
                polygons[i].color = CColor(255, 255, 255);
            }
        }
        decalSets = new CDecalSet[polygonCount_];
        partnerSectors = new int[polygonCount_];
        for (int i = 0; i < polygonCount_; ++i)
            partnerSectors[i] = -1;
    }
    if (portalCount_ > 0) {
        portalCount = portalCount_;
        // The entries start unset; the caller must write them before reading any.
        portalIndices = new int[portalCount_];
    }
    if (lightmapCount_ > 0) {
        lightmapCount = lightmapCount_;
        lightmaps = new CTexture*[lightmapCount_];
        for (int i = 0; i < lightmapCount_; ++i)
            lightmaps[i] = g_textureTable.NewTexture();
    }
}

void CSector::Free()
{
    batchKey.reset();
    tree.Clear();
    collisionVertices.Clear();
    delete[] decalSets;
    decalSets = nullptr;
    // Needs lightmapCount, so the textures are released before the count is cleared. Nulling
    // everything makes a repeated Free harmless.
    for (int i = 0; i < lightmapCount; ++i)
        CTextureTable::ReleaseTexture(lightmaps[i]);
    delete[] lightmaps;
    lightmaps = nullptr;
    lightmapCount = 0;
    delete[] portalIndices;
    portalIndices = nullptr;
    portalCount = 0;
    delete[] polygons;
    polygons = nullptr;
    polygonCount = 0;
    delete[] partnerSectors;
    partnerSectors = nullptr;
}

void CSector::Prepare(const CVertex* vertices)
{
    for (int i = 0; i < polygonCount; ++i) {
        CPolygon& polygon = polygons[i];
        // Planes come first because the steps and tests that follow work from up-to-date normals.
        polygon.ComputePlane(vertices);
        if (polygon.portalSurface && polygon.texture != nullptr)
            polygon.ComputeTextureAxes(vertices);
    }
    collisionVertices.Clear();
    for (int i = 0; i < polygonCount; ++i) {
        const CPolygon& polygon = polygons[i];
        if (!polygon.enabled)
            continue;
        // Shared corners are listed once: a box of six quads over eight shared vertices has 24
        // corners but gives 8 entries.
        for (int k = 0; k < polygon.cornerCount; ++k)
            if (!collisionVertices.Contains(polygon.vertexIndices[k]))
                collisionVertices.NewNode(polygon.vertexIndices[k], true);
    }
    tree.Build(polygons, polygonCount, vertices, 0, &collisionVertices);
    // A new key object keeps the rebuilt geometry distinct from what was drawn under the old one.
    batchKey = std::make_shared<CPolygonBatchKey>();
}

CPolygon* CSector::GetPolygon(int i) const { return &polygons[i]; }

// Works for a convex sector with inward normals. A point on a plane counts as inside, and a sector
// without polygons contains every point.
bool CSector::Contains(const CVector& point, const CVertex* vertices) const
{
    for (int i = 0; i < polygonCount; ++i) {
        const CPolygon& polygon = polygons[i];
        if (polygon.cornerCount < 1)
            continue;
        const CVector& v0 = vertices[polygon.vertexIndices[0]].position;
        if (point.Subtract(v0).Dot(polygon.normal) < 0.0f)
            return false;
    }
    return true;
}

// Here a point on a plane is outside: signed distances of 2, 0 and 5 pass Contains but fail this
// test. A polygon without corners also fails it, where Contains skips it.
bool CSector::ContainsStrictly(const CVector& point, const CVertex* vertices) const
{
    for (int i = 0; i < polygonCount; ++i) {
        const CPolygon& polygon = polygons[i];
        if (polygon.cornerCount < 1)
            return false;
        const CVector& v0 = vertices[polygon.vertexIndices[0]].position;
        if (!(point.Subtract(v0).Dot(polygon.normal) > 0.0f))
            return false;
    }
    return true;
}

void CSector::Draw(const CVertex* vertices, CRenderer* renderer, CLightList* lights) const
{
    DrawRun(vertices, renderer, lights, 0, polygonCount);
}

void CSector::DrawRun(const CVertex* vertices, CRenderer* renderer, CLightList* lights, int first, int count) const
{
    // The whole array goes along with the range, so every run of the sector shares one key.
    renderer->DrawPolygonBatch(batchKey, polygons, polygonCount, first, count, vertices, lightmaps, decalSets,
                               lights);
}

void CSector::PrepareLights(const CVertex* vertices, CRenderer* renderer, CLightList* lights) const
{
    renderer->PrepareLights(polygons, polygonCount, vertices, lightmaps, decalSets, true, lights, nullptr);
}
