#include "portal/BuiltInMaps.h"

#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "texture/TextureTable.h"

namespace {

enum class Role { Wall, Opening, MirrorSurface };

struct VertexRecord {
    float x, y, z;
};

struct CornerRecord {
    int vertex;
    float u, v;
};

constexpr int kMaxTableCorners = 5;
constexpr int kMaxTablePortals = 4;
constexpr int kMaxTablePortalCorners = 4;

struct PolygonRecord {
    const char* texture;
    int cornerCount;
    CornerRecord corners[kMaxTableCorners];
    Role role;
};

struct SectorRecord {
    const PolygonRecord* polygons;
    int polygonCount;
    int portalCount;
    int portals[kMaxTablePortals];
};

struct PortalRecord {
    int cornerCount;
    int corners[kMaxTablePortalCorners];
    int frontSector;
    int backSector;
    bool mirror;
    int surfacePolygon;   // polygon of frontSector lying in a mirror; -1 for none
};

struct MapRecord {
    const VertexRecord* vertices;
    int vertexCount;
    const SectorRecord* sectors;
    int sectorCount;
    const PortalRecord* portals;
    int portalCount;
    float texelsPerUnit;
};

template <typename T, int N>
constexpr int CountOf(const T (&)[N])
{
    return N;
}

// Alpha of the translucent mirror surfaces.
constexpr uint8_t kMirrorSurfaceAlpha = 64;
// The two lights every map starts with.
constexpr float kLightRadius = 40.0f;
constexpr float kLightIntensity = 1.0f;
constexpr int kPointLight = 1;

// ---- Map 1: two boxes ----

const VertexRecord kMap1Vertices[] = {
    {30, -10, 20},  {-30, -10, 20}, {-30, -10, -20}, {30, -10, -20},
    {30, 10, 20},   {-30, 10, 20},  {-30, 10, -20},  {30, 10, -20},
    {60, -10, 20},  {60, -10, -20}, {60, 10, 20},    {60, 10, -20},
};

const PolygonRecord kMap1Sector0[] = {
    {"ground1", 4, {{0, 3, 2}, {1, -3, 2}, {2, -3, -2}, {3, 3, -2}}, Role::Wall},
    {"wall1", 4, {{4, 3, 1}, {5, -3, 1}, {1, -3, -1}, {0, 3, -1}}, Role::Wall},
    {"wall1", 4, {{5, 0, 0}, {6, 4, 0}, {2, 4, 2}, {1, 0, 2}}, Role::Wall},
    {"wall1", 4, {{6, -3, 1}, {7, 3, 1}, {3, 3, -1}, {2, -3, -1}}, Role::Wall},
    {"wall1", 4, {{7, 0, 0}, {4, 4, 0}, {0, 4, 2}, {3, 0, 2}}, Role::Opening},
    {"ground1", 4, {{7, 3, -2}, {6, -3, -2}, {5, -3, 2}, {4, 3, 2}}, Role::Wall},
};

const PolygonRecord kMap1Sector1[] = {
    {"ground1", 4, {{0, 3, 2}, {3, -3, 2}, {9, -3, -2}, {8, 3, -2}}, Role::Wall},
    {"wall1", 4, {{4, 3, 1}, {7, -3, 1}, {3, -3, -1}, {0, 3, -1}}, Role::Opening},
    {"wall1", 4, {{7, 0, 0}, {11, 4, 0}, {9, 4, 2}, {3, 0, 2}}, Role::Wall},
    {"wall1", 4, {{11, -3, 1}, {10, 3, 1}, {8, 3, -1}, {9, -3, -1}}, Role::Wall},
    {"wall1", 4, {{10, 0, 0}, {4, 4, 0}, {0, 4, 2}, {8, 0, 2}}, Role::Wall},
    {"ground1", 4, {{4, 3, -2}, {10, -3, -2}, {11, -3, 2}, {7, 3, 2}}, Role::Wall},
};

const SectorRecord kMap1Sectors[] = {
    {kMap1Sector0, CountOf(kMap1Sector0), 1, {0}},
    {kMap1Sector1, CountOf(kMap1Sector1), 1, {0}},
};

const PortalRecord kMap1Portals[] = {
    {4, {7, 4, 0, 3}, 0, 1, false, -1},
};

const MapRecord kMap1 = {kMap1Vertices, CountOf(kMap1Vertices), kMap1Sectors, CountOf(kMap1Sectors),
                         kMap1Portals,  CountOf(kMap1Portals),  2.0f};

// ---- Map 2: five rooms and two mirrors ----

const VertexRecord kMap2Vertices[] = {
    {-10, 0, 0}, {-10, 0, 5}, {0, 0, 5},  {-5, 0, 10}, {-5, 0, 30}, {0, 0, 30},  {0, 0, 15},
    {5, 0, 15},  {5, 0, 18},  {2, 0, 18}, {2, 0, 23},  {10, 0, 23}, {10, 0, 0},  {-10, 5, 0},
    {-10, 5, 5}, {0, 5, 5},   {-5, 5, 10}, {-5, 5, 30}, {0, 5, 30}, {0, 5, 15},  {5, 5, 15},
    {5, 5, 18},  {2, 5, 18},  {2, 5, 23}, {10, 5, 23}, {10, 5, 0},
};

const PolygonRecord kMap2Sector0[] = {
    {"wall1", 4, {{1, 0, 0}, {0, 1, 0}, {12, 1, 1}, {2, 0, 1}}, Role::Wall},
    {"wall1", 4, {{0, 0, 0}, {13, 1, 0}, {25, 1, 1}, {12, 0, 1}}, Role::Wall},
    {"wall1", 4, {{0, 0, 0}, {1, 1, 0}, {14, 1, 1}, {13, 0, 1}}, Role::Wall},
    {"wall1", 4, {{1, 0, 0}, {2, 1, 0}, {15, 1, 1}, {14, 0, 1}}, Role::Wall},
    {"wall1", 4, {{13, 0, 0}, {14, 1, 0}, {15, 1, 1}, {25, 0, 1}}, Role::Wall},
    {"wall1", 4, {{25, 0, 0}, {15, 1, 0}, {2, 1, 1}, {12, 0, 1}}, Role::Opening},
};

const PolygonRecord kMap2Sector1[] = {
    {"ground1", 4, {{12, 0, 0}, {7, 1, 0}, {6, 1, 1}, {2, 0, 1}}, Role::Wall},
    {"ground1", 4, {{25, 0, 0}, {20, 1, 0}, {7, 1, 1}, {12, 0, 1}}, Role::Opening},
    {"ground1", 4, {{20, 0, 0}, {19, 1, 0}, {6, 1, 1}, {7, 0, 1}}, Role::MirrorSurface},
    {"ground1", 4, {{19, 0, 0}, {15, 1, 0}, {2, 1, 1}, {6, 0, 1}}, Role::Opening},
    {"ground1", 4, {{15, 0, 0}, {25, 1, 0}, {12, 1, 1}, {2, 0, 1}}, Role::Opening},
    {"ground1", 4, {{25, 0, 0}, {15, 1, 0}, {19, 1, 1}, {20, 0, 1}}, Role::Wall},
};

const PolygonRecord kMap2Sector2[] = {
    {"grass1", 4, {{12, 0, 0}, {11, 1, 0}, {8, 1, 1}, {7, 0, 1}}, Role::Wall},
    {"grass1", 4, {{25, 0, 0}, {24, 1, 0}, {11, 1, 1}, {12, 0, 1}}, Role::Wall},
    {"grass1", 4, {{24, 0, 0}, {21, 1, 0}, {8, 1, 1}, {11, 0, 1}}, Role::Opening},
    {"grass1", 4, {{21, 0, 0}, {20, 1, 0}, {7, 1, 1}, {8, 0, 1}}, Role::Wall},
    {"grass1", 4, {{20, 0, 0}, {25, 1, 0}, {12, 1, 1}, {7, 0, 1}}, Role::Opening},
    {"grass1", 4, {{20, 0, 0}, {21, 1, 0}, {24, 1, 1}, {25, 0, 1}}, Role::Wall},
};

const PolygonRecord kMap2Sector3[] = {
    {"stone", 4, {{11, 0, 0}, {10, 1, 0}, {9, 1, 1}, {8, 0, 1}}, Role::Wall},
    {"stone", 4, {{24, 0, 0}, {23, 1, 0}, {10, 1, 1}, {11, 0, 1}}, Role::Wall},
    {"stone", 4, {{23, 0, 0}, {22, 1, 0}, {9, 1, 1}, {10, 0, 1}}, Role::Wall},
    {"stone", 4, {{22, 0, 0}, {21, 1, 0}, {8, 1, 1}, {9, 0, 1}}, Role::Wall},
    {"stone", 4, {{21, 0, 0}, {24, 1, 0}, {11, 1, 1}, {8, 0, 1}}, Role::Opening},
    {"stone", 4, {{21, 0, 0}, {22, 1, 0}, {23, 1, 1}, {24, 0, 1}}, Role::Wall},
};

const PolygonRecord kMap2Sector4[] = {
    {"dirt1", 5, {{6, 0, 0}, {5, 1, 0}, {4, 1, 1}, {3, 0.5f, 1}, {2, 0, 1}}, Role::Wall},
    {"dirt1", 4, {{19, 0, 0}, {18, 1, 0}, {5, 1, 1}, {6, 0, 1}}, Role::Wall},
    {"dirt1", 4, {{18, 0, 0}, {17, 1, 0}, {4, 1, 1}, {5, 0, 1}}, Role::Wall},
    {"dirt1", 4, {{17, 0, 0}, {16, 1, 0}, {3, 1, 1}, {4, 0, 1}}, Role::Wall},
    {"dirt1", 4, {{16, 0, 0}, {15, 1, 0}, {2, 1, 1}, {3, 0, 1}}, Role::MirrorSurface},
    {"dirt1", 4, {{15, 0, 0}, {19, 1, 0}, {6, 1, 1}, {2, 0, 1}}, Role::Opening},
    {"dirt1", 5, {{15, 0, 0}, {16, 1, 0}, {17, 1, 1}, {18, 0.5f, 1}, {19, 0, 1}}, Role::Wall},
};

const SectorRecord kMap2Sectors[] = {
    {kMap2Sector0, CountOf(kMap2Sector0), 1, {0}},
    {kMap2Sector1, CountOf(kMap2Sector1), 4, {0, 1, 2, 3}},
    {kMap2Sector2, CountOf(kMap2Sector2), 2, {1, 4}},
    {kMap2Sector3, CountOf(kMap2Sector3), 1, {4}},
    {kMap2Sector4, CountOf(kMap2Sector4), 2, {3, 5}},
};

const PortalRecord kMap2Portals[] = {
    {4, {25, 15, 2, 12}, 0, 1, false, -1},
    {4, {25, 20, 7, 12}, 1, 2, false, -1},
    {4, {20, 19, 6, 7}, 1, -1, true, 2},
    {4, {19, 15, 2, 6}, 1, 4, false, -1},
    {4, {24, 21, 8, 11}, 2, 3, false, -1},
    {4, {16, 15, 2, 3}, 4, -1, true, 4},
};

const MapRecord kMap2 = {kMap2Vertices, CountOf(kMap2Vertices), kMap2Sectors, CountOf(kMap2Sectors),
                         kMap2Portals,  CountOf(kMap2Portals),  4.0f};

void BuildPolygon(CPolygon& polygon, const PolygonRecord& record)
{
    polygon.Allocate(record.cornerCount, g_textureTable.Find(record.texture));
    for (int k = 0; k < record.cornerCount; ++k) {
        const CornerRecord& corner = record.corners[k];
        polygon.SetCorner(k, corner.vertex, corner.u, corner.v);
    }
    if (record.role == Role::Opening) {
        polygon.enabled = 0;
    } else if (record.role == Role::MirrorSurface) {
        polygon.portalSurface = 1;
        polygon.alpha = kMirrorSurfaceAlpha;
    }
}

void BuildSector(CSector& sector, const SectorRecord& record)
{
    sector.Allocate(record.polygonCount, record.portalCount, record.polygonCount, true);
    for (int i = 0; i < record.polygonCount; ++i)
        BuildPolygon(*sector.GetPolygon(i), record.polygons[i]);
    for (int i = 0; i < record.portalCount; ++i)
        sector.portalIndices[i] = record.portals[i];
}

void BuildPortal(CPortalMap& map, CPortal& portal, const PortalRecord& record)
{
    portal.Allocate(record.cornerCount);
    for (int k = 0; k < record.cornerCount; ++k)
        portal.vertexIndices[k] = record.corners[k];
    portal.frontSector = record.frontSector;
    portal.backSector = record.backSector;
    portal.mirror = record.mirror;
    if (record.surfacePolygon != -1)
        portal.surface = map.GetSector(record.frontSector)->GetPolygon(record.surfacePolygon);
}

void BuildLightmaps(CPortalMap& map, float texelsPerUnit)
{
    for (int s = 0; s < map.sectorCount; ++s) {
        CSector& sector = *map.GetSector(s);
        for (int i = 0; i < sector.polygonCount; ++i) {
            CPolygon& polygon = *sector.GetPolygon(i);
            if (!polygon.enabled)
                continue;
            polygon.lightmapIndex = i;
            polygon.BuildLightmap(map.vertices, sector.lightmaps, texelsPerUnit);
            polygon.FillLightmap(CColor(0, 0, 0), sector.lightmaps);
        }
    }
}

void AddLights(CPortalMap& map)
{
    for (int i = 0; i < 2; ++i) {
        CLight* light = map.lights.AddLight(true);
        light->color = CColor(255, 255, 255);
        light->intensity = kLightIntensity;
        light->radius = kLightRadius;
        light->type = kPointLight;
        light->enabled = 1;
        // Moved by the demo every frame; the origin until then.
        light->position = CVector(0.0f, 0.0f, 0.0f);
    }
}

void BuildMap(CPortalMap& map, const MapRecord& record)
{
    map.Allocate(record.vertexCount, record.sectorCount, record.portalCount);
    for (int i = 0; i < record.vertexCount; ++i) {
        const VertexRecord& v = record.vertices[i];
        map.vertices[i].position = CVector(v.x, v.y, v.z);
    }
    for (int s = 0; s < record.sectorCount; ++s)
        BuildSector(*map.GetSector(s), record.sectors[s]);
    for (int p = 0; p < record.portalCount; ++p)
        BuildPortal(map, map.portals[p], record.portals[p]);
    map.Prepare();
    BuildLightmaps(map, record.texelsPerUnit);
    map.SetAmbientColor(CColor(0, 0, 0));
    AddLights(map);
}

} // namespace

void BuildMap1(CPortalMap& map) { BuildMap(map, kMap1); }

void BuildMap2(CPortalMap& map) { BuildMap(map, kMap2); }
