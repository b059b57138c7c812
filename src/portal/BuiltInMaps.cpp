/*
 * Holds two small worlds as constant tables and turns either into a map description, from which a
 * portal map can be built. The tables refer to each other by index: polygon and portal corners to
 * the map's vertices, sectors to its portals, portals to its sectors. Describe copies one map's
 * tables into a description, sectors first and then portals, and the build functions pass such a
 * description on to BuildPortalMap. The copying checks no index, so the rows of a map must be
 * changed together.
 */
#include "portal/BuiltInMaps.h"

#include "mapfile/MapBuilder.h"
#include "mapfile/MapDescription.h"

namespace {

// Separate from CMapDescription::Role; DescribedRole translates, and a value added here without a
// case there is described as a wall.
enum class Role { Wall, Opening, MirrorSurface };

struct VertexRecord {
    float x, y, z;
};

struct CornerRecord {
    int vertex;
    float u, v;
};

// Five is what the pentagonal floor and ceiling of map 2's last room need. A row with more corners
// than this does not compile.
constexpr int kMaxTableCorners = 5;
constexpr int kMaxTablePortals = 4;
constexpr int kMaxTablePortalCorners = 4;

// cornerCount must match the corners written in the row. Slots left out are zero, which reads as
// vertex 0, so a count one too high adds a false corner there.
struct PolygonRecord {
    const char* texture;
    int cornerCount;
    CornerRecord corners[kMaxTableCorners];
    Role role;
};

// portals holds indices into the map's portal table. Only the first portalCount slots count:
// unused ones are 0, which is also a valid portal index.
struct SectorRecord {
    const PolygonRecord* polygons;
    int polygonCount;
    int portalCount;
    int portals[kMaxTablePortals];
};

// The corners follow the order of the matching polygon in frontSector. A mirror has no room behind
// it, so its backSector is -1.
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

// Takes the length from the array's type, so a row added to a table is counted without further
// edits; a pointer does not compile. The corner and portal counts inside the rows are still set by
// hand.
template <typename T, int N>
constexpr int CountOf(const T (&)[N])
{
    return N;
}

// Alpha of the translucent mirror surfaces and of everything else.
constexpr int kMirrorSurfaceAlpha = 64;
constexpr int kOpaqueAlpha = 255;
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

// The box spans x -30 to 30, y -10 to 10 and z -20 to 20. One unit of u or v covers 10 world units
// on every face: the floor's u runs from 3 to -3 over 60 units, its v from 2 to -2 over 40.
const PolygonRecord kMap1Sector0[] = {
    {"ground1", 4, {{0, 3, 2}, {1, -3, 2}, {2, -3, -2}, {3, 3, -2}}, Role::Wall},
    {"wall1", 4, {{4, 3, 1}, {5, -3, 1}, {1, -3, -1}, {0, 3, -1}}, Role::Wall},
    {"wall1", 4, {{5, 0, 0}, {6, 4, 0}, {2, 4, 2}, {1, 0, 2}}, Role::Wall},
    {"wall1", 4, {{6, -3, 1}, {7, 3, 1}, {3, 3, -1}, {2, -3, -1}}, Role::Wall},
    {"wall1", 4, {{7, 0, 0}, {4, 4, 0}, {0, 4, 2}, {3, 0, 2}}, Role::Opening},
    {"ground1", 4, {{7, 3, -2}, {6, -3, -2}, {5, -3, 2}, {4, 3, 2}}, Role::Wall},
};

// Uses vertices 0, 3, 4 and 7 of the first box, so the two meet without a gap at x = 30. This box
// is only 30 units long in x but keeps the same ranges of u and v, so its textures are scaled
// differently.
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

// Corners 7, 4, 0, 3 are those of sector 0's opening in the same order; sector 1 has them as 4, 7,
// 3, 0, reversed because it faces the other way.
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

// In this map vertex i + 13 lies 5 units above vertex i, for i from 0 to 12: floor corner 2 at (0,
// 0, 5) has ceiling corner 15 at (0, 5, 5) over it.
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

// Floor and ceiling have a fifth corner here, vertices 3 and 16, given u 0.5 between the 1 and 0
// of its neighbours.
const PolygonRecord kMap2Sector4[] = {
    {"dirt1", 5, {{6, 0, 0}, {5, 1, 0}, {4, 1, 1}, {3, 0.5f, 1}, {2, 0, 1}}, Role::Wall},
    {"dirt1", 4, {{19, 0, 0}, {18, 1, 0}, {5, 1, 1}, {6, 0, 1}}, Role::Wall},
    {"dirt1", 4, {{18, 0, 0}, {17, 1, 0}, {4, 1, 1}, {5, 0, 1}}, Role::Wall},
    {"dirt1", 4, {{17, 0, 0}, {16, 1, 0}, {3, 1, 1}, {4, 0, 1}}, Role::Wall},
    {"dirt1", 4, {{16, 0, 0}, {15, 1, 0}, {2, 1, 1}, {3, 0, 1}}, Role::MirrorSurface},
    {"dirt1", 4, {{15, 0, 0}, {19, 1, 0}, {6, 1, 1}, {2, 0, 1}}, Role::Opening},
    {"dirt1", 5, {{15, 0, 0}, {16, 1, 0}, {17, 1, 1}, {18, 0.5f, 1}, {19, 0, 1}}, Role::Wall},
};

// A row's position is the sector number that the portals use. A portal between rooms is listed by
// both, as portal 4 is by sectors 2 and 3; a mirror only by the room it faces.
const SectorRecord kMap2Sectors[] = {
    {kMap2Sector0, CountOf(kMap2Sector0), 1, {0}},
    {kMap2Sector1, CountOf(kMap2Sector1), 4, {0, 1, 2, 3}},
    {kMap2Sector2, CountOf(kMap2Sector2), 2, {1, 4}},
    {kMap2Sector3, CountOf(kMap2Sector3), 1, {4}},
    {kMap2Sector4, CountOf(kMap2Sector4), 2, {3, 5}},
};

// The last column counts within frontSector's polygons, so reordering a room's polygons means
// renumbering it: the mirror in sector 1 names polygon 2, the one in sector 4 polygon 4, both
// MirrorSurface rows.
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

CMapDescription::Role DescribedRole(Role role)
{
    switch (role) {
    case Role::Opening:
        return CMapDescription::Role::Opening;
    case Role::MirrorSurface:
        return CMapDescription::Role::MirrorSurface;
    default:
        return CMapDescription::Role::Wall;
    }
}

// Corners are appended, so the polygons must start empty; Describe ensures that by resetting the
// whole description first.
void DescribeSector(CMapDescription::Sector& sector, const SectorRecord& record)
{
    sector.polygons.resize(static_cast<size_t>(record.polygonCount));
    for (int i = 0; i < record.polygonCount; ++i) {
        const PolygonRecord& from = record.polygons[i];
        CMapDescription::Polygon& polygon = sector.polygons[static_cast<size_t>(i)];
        polygon.texture = from.texture;
        polygon.role = DescribedRole(from.role);
        polygon.alpha = from.role == Role::MirrorSurface ? kMirrorSurfaceAlpha : kOpaqueAlpha;
        for (int k = 0; k < from.cornerCount; ++k)
            polygon.corners.push_back({from.corners[k].vertex, from.corners[k].u, from.corners[k].v});
    }
    sector.portals.assign(record.portals, record.portals + record.portalCount);
}

void DescribePortal(CMapDescription::Portal& portal, const PortalRecord& record)
{
    portal.corners.assign(record.corners, record.corners + record.cornerCount);
    portal.frontSector = record.frontSector;
    portal.backSector = record.backSector;
    portal.mirror = record.mirror;
    portal.surfacePolygon = record.surfacePolygon;
}

void Describe(CMapDescription& description, const MapRecord& record)
{
    description = CMapDescription();
    for (int i = 0; i < record.vertexCount; ++i) {
        const VertexRecord& v = record.vertices[i];
        description.vertices.push_back(CVector(v.x, v.y, v.z));
    }
    // One zero entry per vertex keeps this list as long as vertices.
    description.vertexLines.assign(static_cast<size_t>(record.vertexCount), 0);
    description.sectors.resize(static_cast<size_t>(record.sectorCount));
    for (int s = 0; s < record.sectorCount; ++s)
        DescribeSector(description.sectors[static_cast<size_t>(s)], record.sectors[s]);
    description.portals.resize(static_cast<size_t>(record.portalCount));
    for (int p = 0; p < record.portalCount; ++p)
        DescribePortal(description.portals[static_cast<size_t>(p)], record.portals[p]);
    description.texelsPerUnit = record.texelsPerUnit;
    description.ambientColor = CColor(0, 0, 0);
    // Two white point lights; the demo moves them every frame, the origin until then.
    CMapDescription::Light light;
    light.color = CColor(255, 255, 255);
    light.intensity = kLightIntensity;
    light.radius = kLightRadius;
    light.type = kPointLight;
    light.enabled = true;
    light.position = CVector(0.0f, 0.0f, 0.0f);
    // Two equal copies replace the list, so any difference between the lights has to be set
    // afterwards.
    description.lights.assign(2, light);
}

} // namespace

void DescribeMap1(CMapDescription& description) { Describe(description, kMap1); }

void DescribeMap2(CMapDescription& description) { Describe(description, kMap2); }

void BuildMap1(CPortalMap& map)
{
    CMapDescription description;
    DescribeMap1(description);
    BuildPortalMap(map, description);
}

void BuildMap2(CPortalMap& map)
{
    CMapDescription description;
    DescribeMap2(description);
    BuildPortalMap(map, description);
}
