/*
 * Builds the two built-in portal maps and holds them against tables of expected facts: counts,
 * portal normals, textures, lightmaps, lights, mirrors and collision vertices. The parameterized
 * tests run once for each MapCase and build a fresh CPortalMap through its builder, so they share
 * no map. What they do share is the global texture table, which the fixture fills before a suite's
 * first map is built. Three further tests cover facts of a single map and what happens to
 * lightmaps once a map is destroyed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "math/IndexList.h"
#include "portal/BuiltInMaps.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

using Builder = void (*)(CPortalMap&);

class BuiltInMapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // This runs once for each suite, and MapFactsTest inherits it, so the global table may
        // already be filled. Without the check the second suite would define the standard textures
        // again.
        if (g_textureTable.entryCount == 0)
            g_textureTable.DefineStandardTextures();
    }
};

std::vector<int> ValuesOf(const CIndexList& list)
{
    std::vector<int> values;
    // Head and tail are sentinel nodes inside the list that carry no value. The walk therefore
    // starts after head and stops at tail's address, not at null, and an empty list gives an empty
    // vector.
    for (const CIndexNode* n = list.head.next; n != &list.tail; n = n->next)
        values.push_back(n->value);
    return values;
}

// Scans sectors in index order, so a point that several sectors contain, say on a shared border,
// yields the lowest index. A point in no sector yields -1.
int FirstSectorContaining(const CPortalMap& map, const CVector& point)
{
    for (int s = 0; s < map.sectorCount; ++s)
        if (map.GetSector(s)->Contains(point, map.vertices))
            return s;
    return -1;
}

// Expected facts of one map. The cases are filled in by position, so a change in field order must
// be carried into the list at the instantiation.
struct MapCase {
    const char* name;
    Builder build;
    int vertexCount;
    int sectorCount;
    // In portal index order; its length is also the expected portal count.
    std::vector<CVector> portalNormals;
    int startSector;
    // Counts enabled polygons only, while polygonCount counts the disabled ones too.
    int lightmappedPolygons;
    int polygonCount;
    float texelsPerUnit;
    // Either one name for each sector, by sector index, or a single entry, which selects the
    // floor-and-wall rule in the texture test.
    std::vector<std::string> sectorTextures;
};

class MapFactsTest : public BuiltInMapTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MapFactsTest, PortalNormalsInOrder)
{
    const MapCase& c = GetParam();
    CPortalMap map;
    c.build(map);
    EXPECT_EQ(map.vertexCount, c.vertexCount);
    EXPECT_EQ(map.sectorCount, c.sectorCount);
    // Must stop the test on a mismatch, since the loop indexes the expected normals by portal
    // number and could run past their end.
    ASSERT_EQ(map.portalCount, int(c.portalNormals.size()));
    for (int p = 0; p < map.portalCount; ++p) {
        EXPECT_NEAR(map.portals[p].normal.x, c.portalNormals[p].x, 1e-4f) << "portal " << p;
        EXPECT_NEAR(map.portals[p].normal.y, c.portalNormals[p].y, 1e-4f) << "portal " << p;
        EXPECT_NEAR(map.portals[p].normal.z, c.portalNormals[p].z, 1e-4f) << "portal " << p;
    }
}

TEST_P(MapFactsTest, NormalsPointIntoTheFrontSector)
{
    CPortalMap map;
    GetParam().build(map);
    for (int p = 0; p < map.portalCount; ++p) {
        const CPortal& portal = map.portals[p];
        // A point just off the portal's middle on the normal's side lies in the front sector.
        CVector middle(0, 0, 0);
        // Summing each corner scaled by 1/cornerCount gives the average of the corners.
        for (int k = 0; k < portal.cornerCount; ++k)
            middle = middle.Add(map.vertices[portal.vertexIndices[k]].position.Scale(1.0f / portal.cornerCount));
        EXPECT_TRUE(map.GetSector(portal.frontSector)->Contains(middle.Add(portal.normal.Scale(0.01f)), map.vertices))
            << "portal " << p;
    }
}

TEST_P(MapFactsTest, StartPointLiesInTheStartSector)
{
    CPortalMap map;
    GetParam().build(map);
    EXPECT_EQ(FirstSectorContaining(map, CVector(7, 2, 5)), GetParam().startSector);
}

TEST_P(MapFactsTest, EveryEnabledPolygonHasItsOwnBlackLightmap)
{
    const MapCase& c = GetParam();
    CPortalMap map;
    c.build(map);
    int polygons = 0;
    int lightmapped = 0;
    for (int s = 0; s < map.sectorCount; ++s) {
        const CSector& sector = *map.GetSector(s);
        // Disabled polygons keep their slot in the count, so an enabled polygon's lightmap index
        // equals its own polygon index.
        EXPECT_EQ(sector.lightmapCount, sector.polygonCount);
        for (int i = 0; i < sector.polygonCount; ++i) {
            const CPolygon& polygon = *sector.GetPolygon(i);
            ++polygons;
            if (!polygon.enabled) {
                EXPECT_EQ(polygon.lightmapIndex, -1);
                continue;
            }
            ++lightmapped;
            ASSERT_EQ(polygon.lightmapIndex, i);
            const CTexture& lightmap = *sector.lightmaps[i];
            EXPECT_EQ(lightmap.dynamic, 1);
            EXPECT_FLOAT_EQ(lightmap.texelsPerUnit, c.texelsPerUnit);
            ASSERT_NE(lightmap.pixels, nullptr);
            // Only the first three bytes of the lightmap are looked at, not every texel.
            EXPECT_EQ(lightmap.pixels[0], 0);
            EXPECT_EQ(lightmap.pixels[1], 0);
            EXPECT_EQ(lightmap.pixels[2], 0);
        }
    }
    EXPECT_EQ(polygons, c.polygonCount);
    // Map 1 has 12 polygons with 10 lightmapped, which leaves 2 disabled; Map 2 has 31 with 23,
    // which leaves 8.
    EXPECT_EQ(lightmapped, c.lightmappedPolygons);
}

TEST_P(MapFactsTest, PolygonsCarryTheirSectorsTextureAndWhite)
{
    const MapCase& c = GetParam();
    CPortalMap map;
    c.build(map);
    for (int s = 0; s < map.sectorCount; ++s) {
        const CSector& sector = *map.GetSector(s);
        for (int i = 0; i < sector.polygonCount; ++i) {
            const CPolygon& polygon = *sector.GetPolygon(i);
            ASSERT_NE(polygon.texture, nullptr);
            const std::string expected =
                c.sectorTextures.size() == 1 ? c.sectorTextures[0] : c.sectorTextures[size_t(s)];
            if (c.sectorTextures.size() == 1) {
                // Map 1: floors and ceilings are ground, walls are wall.
                const bool horizontal = polygon.normal.y != 0.0f;
                EXPECT_STREQ(polygon.texture->name, horizontal ? "ground1" : "wall1");
            } else {
                EXPECT_EQ(expected, polygon.texture->name);
            }
            EXPECT_EQ(polygon.hasColor, 1);
            // With channels of at most 255, the sum reaches 765 only when all three are full.
            EXPECT_EQ(polygon.color.r + polygon.color.g + polygon.color.b, 3 * 255);
        }
    }
}

TEST_P(MapFactsTest, TwoWhiteLightsOfRadius40AndBlackAmbient)
{
    CPortalMap map;
    GetParam().build(map);
    EXPECT_EQ(map.ambientColor.r + map.ambientColor.g + map.ambientColor.b, 0);
    int count = 0;
    for (const CLight* light = map.lights.head.next; light != &map.lights.tail; light = light->next) {
        ++count;
        EXPECT_EQ(light->color.r + light->color.g + light->color.b, 3 * 255);
        EXPECT_FLOAT_EQ(light->radius, 40.0f);
        EXPECT_FLOAT_EQ(light->intensity, 1.0f);
        EXPECT_EQ(light->type, 1);
        EXPECT_EQ(light->enabled, 1);
    }
    EXPECT_EQ(count, 2);
}

TEST_P(MapFactsTest, EveryListedPortalBoundsItsSector)
{
    CPortalMap map;
    GetParam().build(map);
    for (int s = 0; s < map.sectorCount; ++s) {
        const CSector& sector = *map.GetSector(s);
        for (int i = 0; i < sector.portalCount; ++i) {
            const CPortal& portal = map.portals[sector.portalIndices[i]];
            // A mirror has -1 as its back sector, so only its front sector can list it.
            EXPECT_TRUE(portal.frontSector == s || portal.backSector == s) << "sector " << s;
        }
    }
}

// Components of unit normals: 1/√5, 2/√5, 3/√10, 1/√10 and 1/√2. Each pair used together has
// squares summing to 1, for example 0.2 + 0.8 for kA and kB.
const float kA = 0.4472136f, kB = 0.8944272f, kC = 0.9486833f, kD = 0.3162278f, kE = 0.7071068f;

INSTANTIATE_TEST_SUITE_P(
    Portal, MapFactsTest,
    ::testing::Values(MapCase{"Map1", BuildMap1, 12, 2, {CVector(-1, 0, 0)}, 0, 10, 12, 2.0f, {"ground1"}},
                      MapCase{"Map2",
                              BuildMap2,
                              26,
                              5,
                              {CVector(-kA, 0, -kB), CVector(-kC, 0, -kD), CVector(0, 0, -1), CVector(1, 0, 0),
                               CVector(kE, 0, -kE), CVector(kE, 0, kE)},
                              1,
                              23,
                              31,
                              4.0f,
                              {"wall1", "ground1", "grass1", "stone", "dirt1"}}),
    [](const ::testing::TestParamInfo<MapCase>& info) { return info.param.name; });

TEST_F(BuiltInMapTest, Map1CollisionVerticesInFirstUseOrder)
{
    CPortalMap map;
    BuildMap1(map);
    EXPECT_EQ(ValuesOf(map.GetSector(0)->collisionVertices), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The sectors share vertices 0, 3, 4 and 7, so two lists of 8 cover 8 + 8 - 4 = 12 vertices,
    // the map's whole count. Order matters in this comparison, not just membership.
    EXPECT_EQ(ValuesOf(map.GetSector(1)->collisionVertices), (std::vector<int>{0, 3, 9, 8, 7, 11, 10, 4}));
}

TEST_F(BuiltInMapTest, Map2MirrorsAndTheirSurfaces)
{
    CPortalMap map;
    BuildMap2(map);
    struct MirrorCase {
        int portal;
        int sector;
        int polygon;
    };
    // Portal 2 is backed by polygon 2 of sector 1, and portal 5 by polygon 4 of sector 4.
    for (const MirrorCase& c : {MirrorCase{2, 1, 2}, MirrorCase{5, 4, 4}}) {
        const CPortal& mirror = map.portals[c.portal];
        const CPolygon* surface = map.GetSector(c.sector)->GetPolygon(c.polygon);
        EXPECT_TRUE(mirror.mirror);
        EXPECT_EQ(mirror.frontSector, c.sector);
        EXPECT_EQ(mirror.backSector, -1);
        // Compares addresses: the portal must point at the sector's own polygon, not at an equal
        // copy.
        EXPECT_EQ(mirror.surface, surface);
        EXPECT_EQ(surface->enabled, 1);
        EXPECT_EQ(surface->portalSurface, 1);
        EXPECT_EQ(surface->alpha, 64);
        EXPECT_NE(surface->lightmapIndex, -1);
        // Texture axes are ready for drawing the surface on clipped corners.
        float u = -1.0f;
        // Starting at -1 makes the checks below fail if GetTexCoords leaves its outputs untouched.
        float v = -1.0f;
        surface->GetTexCoords(map.vertices[surface->vertexIndices[2]].position, u, v);
        EXPECT_NEAR(u, 1.0f, 1e-4f);
        EXPECT_NEAR(v, 1.0f, 1e-4f);
    }
    int mirrors = 0;
    for (int p = 0; p < map.portalCount; ++p)
        mirrors += map.portals[p].mirror ? 1 : 0;
    // Together with the two cases above, this shows that no other portal is a mirror.
    EXPECT_EQ(mirrors, 2);
}

TEST_F(BuiltInMapTest, DestroyingAMapGivesItsLightmapsBack)
{
    CTexture* first = nullptr;
    {
        // The inner scope destroys this map before the second one is built, so its lightmaps can
        // be handed out again.
        CPortalMap map;
        BuildMap1(map);
        // Kept only to compare addresses; it must not be dereferenced once the map is gone.
        first = map.GetSector(0)->lightmaps[0];
    }
    CPortalMap again;
    BuildMap1(again);
    bool reused = false;
    // Any slot of the new map may hold the old lightmap, so the test does not depend on the order
    // of reuse.
    for (int s = 0; s < again.sectorCount; ++s)
        for (int i = 0; i < again.GetSector(s)->lightmapCount; ++i)
            reused = reused || again.GetSector(s)->lightmaps[i] == first;
    EXPECT_TRUE(reused);
}

} // namespace
