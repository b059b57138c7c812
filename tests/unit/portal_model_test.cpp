/*
 * Checks the portal world from its smallest parts up to whole-map queries: pooled linked lists,
 * frustum planes, portal normals, sector containment, then ray and sphere hits. Lists are read by
 * walking from the head sentinel to the tail sentinel, and node addresses rather than contents
 * show which nodes came from or returned to the global pools. Those pools are shared by the whole
 * process, so the tests compare against a snapshot or the pool's end instead of assuming its size.
 * Map tests either build one of the built-in maps or allocate a small one by hand, fill in
 * vertices and corners, and call Prepare before querying.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "decal/DecalSet.h"
#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "math/IndexList.h"
#include "portal/BuiltInMaps.h"
#include "portal/Frustum.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "portal/VectorList.h"

namespace {

// Head and tail are sentinels stored inside the list, so an empty list gives an empty vector.
// Addresses are returned so that a node can still be recognised after it has moved to another
// list.
std::vector<const CVectorNode*> NodesOf(const CVectorList& list)
{
    std::vector<const CVectorNode*> nodes;
    for (const CVectorNode* n = list.head.next; n != &list.tail; n = n->next)
        nodes.push_back(n);
    return nodes;
}

std::vector<int> ValuesOf(const CIndexList& list)
{
    std::vector<int> values;
    for (const CIndexNode* n = list.head.next; n != &list.tail; n = n->next)
        values.push_back(n->value);
    return values;
}

// Clear puts nodes back at the pool's end in list order, and NewNode takes from the front. A node
// just returned is therefore the last to be reused.
TEST(VectorList, NodesComeFromThePoolFrontAndGoBackToItsEnd)
{
    CVectorList first;
    first.NewNode(true);
    first.NewNode(true);
    const std::vector<const CVectorNode*> taken = NodesOf(first);
    first.Clear();
    EXPECT_TRUE(first.IsEmpty());
    const std::vector<const CVectorNode*> pool = NodesOf(g_vectorNodePool);
    // The sizes are unsigned, so without this stop pool.size() - 2 would wrap round on a shorter
    // pool.
    ASSERT_GE(pool.size(), 2u);
    EXPECT_EQ(pool[pool.size() - 2], taken[0]);
    EXPECT_EQ(pool[pool.size() - 1], taken[1]);

    const CVectorNode* front = pool.front();
    CVectorList second;
    // With false the node leaves the pool but joins no list, hence the null links and the still
    // empty list.
    CVectorNode* node = second.NewNode(false);
    EXPECT_EQ(node, front);
    EXPECT_EQ(node->prev, nullptr);
    EXPECT_EQ(node->next, nullptr);
    EXPECT_TRUE(second.IsEmpty());
    // A node taken without appending belongs to nobody; link it so the list returns it.
    node->prev = &second.head;
    node->next = &second.tail;
    second.head.next = node;
    second.tail.prev = node;
}

TEST(VectorList, DestroyingAListReturnsItsNodesInOrder)
{
    std::vector<const CVectorNode*> taken;
    {
        // The inner scope makes the destructor run before the pool is read; the addresses are kept
        // outside it for the comparison.
        CVectorList list;
        for (int i = 0; i < 3; ++i)
            list.NewNode(true);
        taken = NodesOf(list);
    }
    const std::vector<const CVectorNode*> pool = NodesOf(g_vectorNodePool);
    ASSERT_GE(pool.size(), 3u);
    EXPECT_EQ(std::vector<const CVectorNode*>(pool.end() - 3, pool.end()), taken);
}

// (0, 3, 4) has length 5 and is stored as (0, 0.6, 0.8). A zero normal makes AddPlane return
// false, yet its plane is still appended, so the list holds two planes and callers can't take
// false to mean nothing was added.
TEST(Frustum, AddPlaneNormalisesAndReportsAZeroNormal)
{
    CFrustum frustum;
    EXPECT_TRUE(frustum.AddPlane(CVector(0, 3, 4)));
    EXPECT_FALSE(frustum.AddPlane(CVector(0, 0, 0)));
    const std::vector<const CVectorNode*> planes = NodesOf(frustum.planes);
    ASSERT_EQ(planes.size(), 2u);
    EXPECT_FLOAT_EQ(planes[0]->value.y, 0.6f);
    EXPECT_FLOAT_EQ(planes[0]->value.z, 0.8f);
    frustum.ClearPlanes();
    EXPECT_TRUE(frustum.planes.IsEmpty());
    // Planes live in nodes of the shared vector pool, so after ClearPlanes the second plane's node
    // is the last one before the pool's tail.
    EXPECT_EQ(g_vectorNodePool.tail.prev, planes[1]);
}

// The name becomes part of the generated test's name, so it has to be unique and made of letters,
// digits or underscores.
struct PlaneCase {
    const char* name;
    std::vector<CVector> corners;
    CVector expected;
};

class PortalPlaneTest : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(PortalPlaneTest, ComputesTheNormal)
{
    const PlaneCase& c = GetParam();
    std::vector<CVertex> vertices(c.corners.size());
    CPortal portal;
    portal.Allocate(int(c.corners.size()));
    // Each corner gets a vertex of its own with the same number, so the portal's corner order is
    // exactly the order listed in the case.
    for (size_t k = 0; k < c.corners.size(); ++k) {
        vertices[k].position = c.corners[k];
        portal.vertexIndices[k] = int(k);
    }
    portal.normal = CVector(7, 7, 7);  // kept only with fewer than two corners
    portal.ComputePlane(vertices.data());
    EXPECT_FLOAT_EQ(portal.normal.x, c.expected.x);
    EXPECT_FLOAT_EQ(portal.normal.y, c.expected.y);
    EXPECT_FLOAT_EQ(portal.normal.z, c.expected.z);
}

// The normal points against the right-hand rule: corners running counter-clockwise seen from +z
// give -z. In FirstTripleCollinear corners 0, 1, 2 span no area, so the triple 1, 2, 3 decides,
// with edges (1, 0, 0) and (0, 2, 0) giving (0, 0, -1). Two corners give a usable normal when both
// lie at z = 0, and zero in the case where one leaves it.
INSTANTIATE_TEST_SUITE_P(
    Portal, PortalPlaneTest,
    ::testing::Values(
        PlaneCase{"BoxesPortal", {CVector(30, 10, -20), CVector(30, 10, 20), CVector(30, -10, 20),
                                  CVector(30, -10, -20)},
                  CVector(-1, 0, 0)},
        PlaneCase{"SegmentInZZero", {CVector(0, 0, 0), CVector(1, 0, 0)}, CVector(0, 1, 0)},
        PlaneCase{"SegmentOffZZero", {CVector(0, 0, 0), CVector(1, 0, 1)}, CVector(0, 0, 0)},
        PlaneCase{"FirstTripleCollinear", {CVector(0, 0, 0), CVector(1, 0, 0), CVector(2, 0, 0), CVector(2, 2, 0)},
                  CVector(0, 0, -1)},
        // No triple is usable: the last cross product stays, not normalised.
        PlaneCase{"NearlyCollinear", {CVector(0, 0, 0), CVector(1, 0, 0), CVector(2, 0.001f, 0)},
                  CVector(0, 0, -0.001f)},
        PlaneCase{"OneCorner", {CVector(1, 2, 3)}, CVector(7, 7, 7)}),
    [](const ::testing::TestParamInfo<PlaneCase>& info) { return info.param.name; });

struct ContainsCase {
    const char* name;
    CVector point;
    bool inside;
};

class SectorContainsTest : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(SectorContainsTest, FirstBoxOfMap1)
{
    CPortalMap map;
    BuildMap1(map);
    EXPECT_EQ(map.GetSector(0)->Contains(GetParam().point, map.vertices), GetParam().inside);
}

// The boundary counts as inside, for openings as well as walls: x = 30 still belongs to the first
// box, while 30.001 does not.
INSTANTIATE_TEST_SUITE_P(Portal, SectorContainsTest,
                         ::testing::Values(ContainsCase{"Centre", CVector(0, 0, 0), true},
                                           ContainsCase{"OnWall", CVector(-30, 0, 0), true},
                                           ContainsCase{"JustBeyondWall", CVector(-30.001f, 0, 0), false},
                                           ContainsCase{"OnOpening", CVector(30, 0, 0), true},
                                           ContainsCase{"InOtherBox", CVector(30.001f, 0, 0), false},
                                           ContainsCase{"BelowFloor", CVector(0, -10.001f, 0), false}),
                         [](const ::testing::TestParamInfo<ContainsCase>& info) { return info.param.name; });

// With no polygon there is no plane to rule a point out, so even a far point is inside and the
// vertex array may be null.
TEST(Sector, WithoutPolygonsContainsEverything)
{
    CSector sector;
    EXPECT_TRUE(sector.Contains(CVector(1e6f, -1e6f, 0), nullptr));
}

// Sector 0 holds a quad facing -z at z = zFirst, sector 1 one at z = zSecond; the
// corners are shared as in a real map.
class TwoPanelMap {
public:
    CPortalMap map;

    TwoPanelMap(float zFirst, float zSecond)
    {
        // Eight vertices, two sectors, no portals. Vertex 4 * s + k is corner k of panel s, so
        // sector 0 uses 0 to 3 and sector 1 uses 4 to 7.
        map.Allocate(8, 2, 0);
        const float z[2] = {zFirst, zSecond};
        for (int s = 0; s < 2; ++s) {
            const CVector corners[4] = {CVector(-1, -1, z[s]), CVector(1, -1, z[s]), CVector(1, 1, z[s]),
                                        CVector(-1, 1, z[s])};
            CSector& sector = *map.GetSector(s);
            sector.Allocate(1, 0, 0, true);
            CPolygon& polygon = *sector.GetPolygon(0);
            polygon.Allocate(4, nullptr);
            for (int k = 0; k < 4; ++k) {
                map.vertices[4 * s + k].position = corners[k];
                polygon.SetCornerVertex(k, 4 * s + k);
            }
        }
        // Prepare comes last because it works from the corner indices and positions set above.
        map.Prepare();
    }
};

struct NearerCase {
    const char* name;
    float zFirst;
    float zSecond;
    int nearerSector;
    float fraction;
};

class NearerHitTest : public ::testing::TestWithParam<NearerCase> {};

// The fraction is both input and output: it limits the search going in and holds the hit coming
// out. The direction has length 1, so the fraction equals the distance and also hitPoint.z.
TEST_P(NearerHitTest, RayReportsTheNearerPolygonWhicheverSectorComesFirst)
{
    const NearerCase& c = GetParam();
    TwoPanelMap test(c.zFirst, c.zSecond);
    float fraction = 1000.0f;
    CVector hitPoint(0, 0, 0);
    CPolygon* hitPolygon = nullptr;
    CSector* hitSector = nullptr;
    CPortal portal;
    // Starts out non-null so that the check for null below proves a polygon hit clears it.
    CPortal* hitPortal = &portal;
    ASSERT_TRUE(test.map.RayHit(CVector(0.5f, 0.25f, 0), CVector(0, 0, 1), fraction, hitPoint, hitPolygon, hitSector,
                                hitPortal));
    EXPECT_EQ(hitSector, test.map.GetSector(c.nearerSector));
    EXPECT_EQ(hitPolygon, test.map.GetSector(c.nearerSector)->GetPolygon(0));
    EXPECT_EQ(hitPortal, nullptr);
    EXPECT_FLOAT_EQ(fraction, c.fraction);
    EXPECT_FLOAT_EQ(hitPoint.z, c.fraction);
}

TEST_P(NearerHitTest, SphereReportsTheNearerPolygonWhicheverSectorComesFirst)
{
    const NearerCase& c = GetParam();
    TwoPanelMap test(c.zFirst, c.zSecond);
    float fraction = 100.0f;
    CVector normal(0, 0, 0);
    CPolygon* hitPolygon = nullptr;
    CSector* hitSector = nullptr;
    CPortal portal;
    CPortal* hitPortal = &portal;
    // Radius 1 from z = 0 by 20: the face is touched when the centre reaches z - 1.
    ASSERT_TRUE(test.map.SphereHit(CVector(0, 0, 0), CVector(0, 0, 20), 1.0f, fraction, hitPolygon, normal, hitSector,
                                   hitPortal));
    EXPECT_EQ(hitSector, test.map.GetSector(c.nearerSector));
    EXPECT_EQ(hitPolygon, test.map.GetSector(c.nearerSector)->GetPolygon(0));
    EXPECT_EQ(hitPortal, nullptr);
    // For a face at z = 5 the centre travels 4 of the 20 units, a fraction of 0.2.
    EXPECT_FLOAT_EQ(fraction, (c.fraction - 1.0f) / 20.0f);
    EXPECT_FLOAT_EQ(normal.z, -1.0f);
}

// The two cases only swap which sector holds the panel at z = 5. A search that stopped at the
// first sector with a hit would pass the first case and fail the second.
INSTANTIATE_TEST_SUITE_P(Portal, NearerHitTest,
                         ::testing::Values(NearerCase{"FirstSectorNearer", 5, 10, 0, 5},
                                           NearerCase{"SecondSectorNearer", 10, 5, 1, 5}),
                         [](const ::testing::TestParamInfo<NearerCase>& info) { return info.param.name; });

TEST(PortalMap, RayMissLeavesTheOutputs)
{
    TwoPanelMap test(5, 10);
    float fraction = 4.0f;  // both panels lie beyond
    // A recognisable value that no hit on these panels could produce, so any write on a miss would
    // show.
    CVector hitPoint(9, 9, 9);
    CPolygon* hitPolygon = nullptr;
    CSector* hitSector = nullptr;
    CPortal* hitPortal = nullptr;
    EXPECT_FALSE(test.map.RayHit(CVector(0, 0, 0), CVector(0, 0, 1), fraction, hitPoint, hitPolygon, hitSector,
                                 hitPortal));
    EXPECT_FLOAT_EQ(fraction, 4.0f);
    EXPECT_FLOAT_EQ(hitPoint.x, 9.0f);
    EXPECT_EQ(hitSector, nullptr);
}

TEST(PortalMap, SphereHitsOnlyTheCollisionVerticesOfASector)
{
    // Map 1's vertex 8 (60, -10, 20) is a corner of sector 1 only: a sphere coming at it
    // diagonally from outside both boxes hits it as a vertex of sector 1.
    CPortalMap map;
    BuildMap1(map);
    float fraction = 100.0f;
    CVector normal(0, 0, 0);
    CPolygon* hitPolygon = nullptr;
    CSector* hitSector = nullptr;
    CPortal* hitPortal = nullptr;
    // The start is offset by (2, -2, 2) from the vertex and the movement ends exactly on it. That
    // path is about 3.46 long, so a sphere of radius 1 touches after about 2.46.
    const CVector start(62, -12, 22);
    ASSERT_TRUE(map.SphereHit(start, CVector(-2, 2, -2), 1.0f, fraction, hitPolygon, normal, hitSector, hitPortal));
    EXPECT_EQ(hitSector, map.GetSector(1));
    // A null polygon together with a true result marks a hit on a vertex rather than on a face.
    EXPECT_EQ(hitPolygon, nullptr);
}

TEST(Sector, PrepareListsSharedVerticesOnceInFirstUseOrderSkippingOpenings)
{
    CPortalMap map;
    map.Allocate(6, 1, 0);
    CSector& sector = *map.GetSector(0);
    sector.Allocate(3, 0, 0, false);
    const int corners[3][3] = {{2, 0, 1}, {1, 0, 3}, {4, 5, 2}};
    for (int i = 0; i < 3; ++i) {
        CPolygon& polygon = *sector.GetPolygon(i);
        polygon.Allocate(3, nullptr);
        for (int k = 0; k < 3; ++k)
            polygon.SetCornerVertex(k, corners[i][k]);
    }
    // Points (v, v * v) lie on a parabola, where no three are in line, so every triangle has a
    // proper plane.
    for (int v = 0; v < 6; ++v)
        map.vertices[v].position = CVector(float(v), float(v * v), 1.0f);
    // Disabling the third polygon makes it an opening. Vertices 4 and 5 are used only there and
    // drop out, while 2 stays because the first polygon uses it too.
    sector.GetPolygon(2)->enabled = 0;
    map.Prepare();
    EXPECT_EQ(ValuesOf(sector.collisionVertices), (std::vector<int>{2, 0, 1, 3}));
    // A second Prepare must rebuild the list, not append to it.
    map.Prepare();
    EXPECT_EQ(ValuesOf(sector.collisionVertices), (std::vector<int>{2, 0, 1, 3}));
}

// Allocate takes the polygon, portal and lightmap counts, then whether polygons have colours. Each
// polygon starts with its own number as index and decal set, and with -1 for no partner sector.
TEST(Sector, AllocateNumbersPolygonsAndColoursThem)
{
    CSector sector;
    sector.Allocate(3, 2, 0, true);
    EXPECT_EQ(sector.polygonCount, 3);
    EXPECT_EQ(sector.portalCount, 2);
    EXPECT_EQ(sector.lightmaps, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sector.GetPolygon(i)->index, i);
        EXPECT_EQ(sector.GetPolygon(i)->decalSetIndex, i);
        EXPECT_EQ(sector.GetPolygon(i)->hasColor, 1);
        EXPECT_EQ(sector.partnerSectors[i], -1);
        EXPECT_TRUE(sector.decalSets[i].IsEmpty());
    }
    sector.Free();
    EXPECT_EQ(sector.polygonCount, 0);
    EXPECT_EQ(sector.polygons, nullptr);
    EXPECT_EQ(sector.portalIndices, nullptr);
}

// Node can't be deduced from the argument, so callers name it explicitly.
template <typename Node, typename List>
std::set<const void*> PoolNodes(const List& pool)
{
    std::set<const void*> nodes;
    for (const Node* n = pool.head.next; n != &pool.tail; n = n->next)
        nodes.insert(n);
    return nodes;
}

TEST(PortalMap, RebuildingTakesLightAndIndexNodesBackFromThePools)
{
    { CPortalMap warmUp; BuildMap2(warmUp); }
    // The warm-up map has been destroyed by now, so its nodes are in the pools. The snapshots must
    // precede the second build, which takes nodes out again; a newly allocated node would be
    // missing from them.
    const std::set<const void*> lightPool = PoolNodes<CLight>(g_lightPool);
    const std::set<const void*> indexPool = PoolNodes<CIndexNode>(g_indexNodePool);
    CPortalMap map;
    BuildMap2(map);
    for (const CLight* light = map.lights.head.next; light != &map.lights.tail; light = light->next)
        EXPECT_EQ(lightPool.count(light), 1u);
    for (int s = 0; s < map.sectorCount; ++s) {
        const CIndexList& list = map.GetSector(s)->collisionVertices;
        for (const CIndexNode* n = list.head.next; n != &list.tail; n = n->next)
            EXPECT_EQ(indexPool.count(n), 1u);
    }
}

TEST(PortalMap, FreeLeavesNoArrays)
{
    CPortalMap map;
    BuildMap1(map);
    // The destructor still runs at the end of the test, so it also has to cope with a map that is
    // already freed.
    map.Free();
    EXPECT_EQ(map.sectors, nullptr);
    EXPECT_EQ(map.portals, nullptr);
    EXPECT_EQ(map.vertices, nullptr);
    EXPECT_EQ(map.sectorCount + map.portalCount + map.vertexCount, 0);
}

} // namespace
