/*
 * Checks the tree-guided sphere sweeps and ray casts by running the same query twice, once through
 * the engine and once through plain loops over the polygons and points, and comparing the results
 * bit for bit. CScene hides whether the geometry is one mesh or a portal map, so CompareQueries
 * can fire seeded random queries at both. A CResult carries the fraction limit into a query and
 * the answer out, so both sides must start from identical copies. Further tests build shapes by
 * hand for degenerate input, bounds and ties, and the last two check how much the search returns
 * and that queries allocate nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "app/DemoModels.h"
#include "geometry/Mesh.h"
#include "geometry/PolygonTree.h"
#include "geometry/SegmentProbe.h"
#include "math/IndexList.h"
#include "physics/MeshQueries.h"
#include "portal/BuiltInMaps.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "TerrainMesh.h"
#include "texture/TextureTable.h"

// The tree-guided queries against the plain scans they replace: every polygon in array
// order, then (for sweeps, only without a polygon hit) every point of the vertex pass.
namespace {

// Written into every output before a query, so that an output a query must not write
// shows up as changed.
const CVector kUntouchedNormal(-7.0f, -7.0f, -7.0f);
// Must differ from nullptr, because a null polygon is a real answer: it means that a sweep touched
// a point and not a polygon. The address is only compared or printed, not dereferenced.
CPolygon* const kUntouchedPolygon = reinterpret_cast<CPolygon*>(static_cast<uintptr_t>(8));

// Both input and output of a query: fraction holds the limit on entry and the hit's fraction
// afterwards. The other defaults are markers, so a miss that writes to vector or polygon makes the
// comparison fail.
struct CResult {
    bool hit = false;
    float fraction = 0.0f;
    CVector vector = kUntouchedNormal;  // contact normal, or the ray's hit point
    CPolygon* polygon = kUntouchedPolygon;
};

// Copies the representation, because comparing floats with == would call NaN different from itself
// and treat 0.0 and -0.0 as equal.
uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Bit for bit, NaN included.
::testing::AssertionResult Same(const CResult& expected, const CResult& actual)
{
    // Polygons are compared by address, so both answers have to come from the same mesh or map
    // object.
    if (expected.hit == actual.hit && Bits(expected.fraction) == Bits(actual.fraction) &&
        Bits(expected.vector.x) == Bits(actual.vector.x) && Bits(expected.vector.y) == Bits(actual.vector.y) &&
        Bits(expected.vector.z) == Bits(actual.vector.z) && expected.polygon == actual.polygon)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "scan: hit " << expected.hit << " fraction " << expected.fraction << " (" << expected.vector.x << ", "
           << expected.vector.y << ", " << expected.vector.z << ") polygon " << expected.polygon
           << "; tree: hit " << actual.hit << " fraction " << actual.fraction << " (" << actual.vector.x << ", "
           << actual.vector.y << ", " << actual.vector.z << ") polygon " << actual.polygon;
}

// --- the reference: full scans -------------------------------------------------------

void ScanSweep(const CPolygon* polygons, int polygonCount, const CVertex* vertices, int vertexCount,
               const CIndexList* list, const CVector& centre, const CVector& displacement, float radius,
               CResult& result)
{
    // The normal goes into a local first, so that result.vector changes only when a test reports a
    // hit. The same result.fraction is handed to each test in array order, so the order of the
    // polygons decides which of two equal hits is kept.
    CVector n;
    bool hit = false;
    for (int i = 0; i < polygonCount; ++i) {
        if (polygons[i].enabled && polygons[i].SweepSphere(centre, displacement, radius, result.fraction, vertices, n)) {
            result.vector = n;
            result.polygon = const_cast<CPolygon*>(&polygons[i]);
            hit = true;
        }
    }
    // Tests the local flag and not result.hit, because a map scan calls this once per sector with
    // one shared result. A polygon hit in sector 0 therefore suppresses sector 0's points but not
    // those of sector 1.
    if (!hit) {
        std::vector<int> points;
        // Without a list, each vertex of the mesh is a candidate, including those no polygon uses.
        if (list == nullptr) {
            for (int i = 0; i < vertexCount; ++i)
                points.push_back(i);
        } else {
            // The head and tail nodes are sentinels, so the walk starts after one and stops at the
            // other, and an empty list yields no points. Negative values are skipped. The upper
            // bound applies only when vertexCount is positive; the map scan passes 0, so there
            // just the negative values are filtered out.
            for (const CIndexNode* node = list->head.next; node != &list->tail; node = node->next)
                if (node->value >= 0 && (vertexCount <= 0 || node->value < vertexCount))
                    points.push_back(node->value);
        }
        for (int index : points) {
            if (vertices[index].position.SweepSphereAgainstPoint(centre, displacement, radius, result.fraction, n)) {
                result.vector = n;
                // Null marks a point hit, and CompareQueries relies on it to tell the two kinds of
                // hit apart.
                result.polygon = nullptr;
                hit = true;
            }
        }
    }
    // Keeps a hit from an earlier sector when this call finds nothing closer.
    result.hit = result.hit || hit;
}

// The ray counterpart of ScanSweep. It has no point pass, and it hands result.vector straight to
// the polygon test, which fills in the hit point instead of a normal.
void ScanRay(const CPolygon* polygons, int polygonCount, const CVertex* vertices, const CVector& origin,
             const CVector& direction, CResult& result)
{
    for (int i = 0; i < polygonCount; ++i) {
        if (polygons[i].enabled &&
            polygons[i].IntersectRay(origin, direction, result.fraction, vertices, result.vector)) {
            result.polygon = const_cast<CPolygon*>(&polygons[i]);
            result.hit = true;
        }
    }
}

// --- scenes ----------------------------------------------------------------------------

// A scene answers a query through the engine (tree) and through the scans.
class CScene {
public:
    virtual ~CScene() {}
    // For all four queries, out.fraction must hold the limit on entry. The scans only ever turn
    // out.hit on, so it must start as false, as a fresh CResult does.
    virtual void Sweep(const CVector& c, const CVector& d, float r, CResult& out) const = 0;
    virtual void ScanSweepAll(const CVector& c, const CVector& d, float r, CResult& out) const = 0;
    virtual void Ray(const CVector& o, const CVector& d, CResult& out) const = 0;
    virtual void ScanRayAll(const CVector& o, const CVector& d, CResult& out) const = 0;
    virtual const CVertex* Vertices() const = 0;
    virtual int VertexCount() const = 0;
};

class CMeshScene : public CScene {
public:
    // Keeps a reference and not a copy, so the mesh must outlive the scene. It also means both
    // kinds of query see the same polygon addresses, which Same depends on.
    explicit CMeshScene(const CMesh& mesh) : m(mesh) {}
    void Sweep(const CVector& c, const CVector& d, float r, CResult& out) const override
    {
        out.hit = SweepSphereAgainstMesh(m.polygons, m.polygonCount, m.vertices, m.vertexCount, c, d, r,
                                         out.fraction, out.vector, out.polygon, nullptr, &m.tree);
    }
    void ScanSweepAll(const CVector& c, const CVector& d, float r, CResult& out) const override
    {
        ScanSweep(m.polygons, m.polygonCount, m.vertices, m.vertexCount, nullptr, c, d, r, out);
    }
    void Ray(const CVector& o, const CVector& d, CResult& out) const override
    {
        out.hit = IntersectRayWithMesh(m.polygons, m.polygonCount, m.vertices, o, d, out.fraction, out.vector,
                                       out.polygon, &m.tree);
    }
    void ScanRayAll(const CVector& o, const CVector& d, CResult& out) const override
    {
        ScanRay(m.polygons, m.polygonCount, m.vertices, o, d, out);
    }
    const CVertex* Vertices() const override { return m.vertices; }
    int VertexCount() const override { return m.vertexCount; }

private:
    const CMesh& m;
};

// The map's queries against every sector's scan, sector by sector.
class CMapScene : public CScene {
public:
    // As with the mesh scene, the map is only referenced and has to outlive this object.
    explicit CMapScene(const CPortalMap& map) : m(map) {}
    void Sweep(const CVector& c, const CVector& d, float r, CResult& out) const override
    {
        // The map query also reports a sector and a portal. The scans have no counterpart for
        // them, so they are dropped and not compared.
        CSector* sector = nullptr;
        CPortal* portal = nullptr;
        out.hit = m.SphereHit(c, d, r, out.fraction, out.polygon, out.vector, sector, portal);
    }
    void ScanSweepAll(const CVector& c, const CVector& d, float r, CResult& out) const override
    {
        // One result runs through the sectors in index order, so the fraction left by one sector
        // is the limit for the next. The points come from each sector's own collisionVertices
        // list, while the positions come from the map's shared vertex array.
        for (int s = 0; s < m.sectorCount; ++s) {
            const CSector& sector = m.sectors[s];
            ScanSweep(sector.polygons, sector.polygonCount, m.vertices, 0, &sector.collisionVertices, c, d, r, out);
        }
    }
    void Ray(const CVector& o, const CVector& d, CResult& out) const override
    {
        CSector* sector = nullptr;
        CPortal* portal = nullptr;
        out.hit = m.RayHit(o, d, out.fraction, out.vector, out.polygon, sector, portal);
    }
    void ScanRayAll(const CVector& o, const CVector& d, CResult& out) const override
    {
        for (int s = 0; s < m.sectorCount; ++s)
            ScanRay(m.sectors[s].polygons, m.sectors[s].polygonCount, m.vertices, o, d, out);
    }
    const CVertex* Vertices() const override { return m.vertices; }
    int VertexCount() const override { return m.vertexCount; }

private:
    const CPortalMap& m;
};

// Polygons of every kind the queries meet: triangles (some of them slivers) and planar
// convex quads in random planes sharing a vertex pool, a small flat grid whose shared
// corners give exact ties, polygons with repeated corners, two-corner segments,
// openings, and vertices no polygon uses.
void BuildRandomMesh(CMesh& mesh, std::mt19937& random)
{
    constexpr int kPool = 400;
    constexpr int kTriangles = 300;
    constexpr int kQuads = 100;
    constexpr int kGridSide = 4;
    constexpr int kGrid = 2 * kGridSide * kGridSide;
    constexpr int kOdd = 20;
    // Comes to 400 + 400 + 25 = 825 vertices, with 300 + 100 + 32 + 20 = 452 polygons below. The
    // counters next and polygon run exactly to these totals, so adding a kind of shape means
    // raising them as well.
    const int vertexCount = kPool + 4 * kQuads + (kGridSide + 1) * (kGridSide + 1);
    mesh.Allocate(vertexCount, kTriangles + kQuads + kGrid + kOdd, true);
    std::uniform_real_distribution<float> coordinate(-40.0f, 40.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> size(0.5f, 12.0f);
    std::uniform_int_distribution<int> pool(0, kPool - 1);
    for (int i = 0; i < kPool; ++i)
        mesh.vertices[i].position = CVector(coordinate(random), coordinate(random), coordinate(random));
    // Polygons fill the array in order: triangles 0 to 299, quads 300 to 399, grid 400 to 431 and
    // odd ones 432 to 451. The order matters, since it settles ties between equal fractions.
    int polygon = 0;
    for (int t = 0; t < kTriangles; ++t) {
        // Corners near one another, so that most triangles are small.
        const int a = pool(random);
        CPolygon& p = mesh.polygons[polygon++];
        p.Allocate(3, nullptr);
        p.SetCornerVertex(0, a);
        // The offsets run from 1 to 7 here and from 9 to 13 below, so the three indices of a
        // triangle differ. The remainder wraps them inside the pool: with a = 398 and t = 10 the
        // corners are 398, 2 and 7.
        p.SetCornerVertex(1, (a + 1 + t % 7) % kPool);
        p.SetCornerVertex(2, (a + 9 + t % 5) % kPool);
    }
    int next = kPool;
    for (int q = 0; q < kQuads; ++q) {
        CVector u(unit(random), unit(random), unit(random));
        CVector w(unit(random), unit(random), unit(random));
        if (!u.Normalize())
            u = CVector(1, 0, 0);
        // The cross product is perpendicular to u, so with both at unit length the corners form a
        // flat rectangle of 2 * su by 2 * sv. With su = 3 and sv = 0.5 it measures 6 by 1.
        CVector v = u.Cross(w);
        if (!v.Normalize())
            v = CVector(0, 1, 0);
        const CVector centre(coordinate(random), coordinate(random), coordinate(random));
        const float su = size(random);
        const float sv = size(random);
        // The signs go round the outline in order. Swapping two neighbouring entries would make
        // the quad cross itself instead of being convex.
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        CPolygon& p = mesh.polygons[polygon++];
        p.Allocate(4, nullptr);
        for (int k = 0; k < 4; ++k) {
            mesh.vertices[next].position = centre.Add(u.Scale(su * corners[k][0])).Add(v.Scale(sv * corners[k][1]));
            // Each quad gets four vertices of its own after the pool, so quad q uses 400 + 4q to
            // 403 + 4q and moves no triangle's corner.
            p.SetCornerVertex(k, next++);
        }
    }
    const int gridFirst = next;
    for (int z = 0; z <= kGridSide; ++z)
        for (int x = 0; x <= kGridSide; ++x)
            mesh.vertices[next++].position = CVector(static_cast<float>(x), -45.0f, static_cast<float>(z));
    for (int z = 0; z < kGridSide; ++z) {
        for (int x = 0; x < kGridSide; ++x) {
            const int a = gridFirst + z * (kGridSide + 1) + x;
            // The corner diagonally opposite a: one row of five vertices on, plus one. For the
            // first cell the corners are at offsets 0, 1, 5 and 6 from gridFirst, and both
            // triangles share the diagonal from 0 to 6.
            const int c = a + kGridSide + 2;
            const int triangles[2][3] = {{c, a + kGridSide + 1, a}, {a, a + 1, c}};
            for (const auto& corners : triangles) {
                CPolygon& p = mesh.polygons[polygon++];
                p.Allocate(3, nullptr);
                for (int k = 0; k < 3; ++k)
                    p.SetCornerVertex(k, corners[k]);
            }
        }
    }
    for (int o = 0; o < kOdd; ++o) {
        CPolygon& p = mesh.polygons[polygon++];
        const int a = pool(random);
        // Of the 20 odd polygons, five are two-corner segments, five repeat their first corner on
        // purpose (o % 4 == 1), and the other ten draw all their corners freely from the pool.
        if (o % 4 == 0) {
            p.Allocate(2, nullptr);
            p.SetCornerVertex(0, a);
            p.SetCornerVertex(1, pool(random));
        } else {
            p.Allocate(3, nullptr);
            p.SetCornerVertex(0, a);
            p.SetCornerVertex(1, o % 4 == 1 ? a : pool(random));
            p.SetCornerVertex(2, pool(random));
        }
    }
    // Disables polygons 0, 9, 18 and so on, across all the kinds above. The scans skip them, so a
    // tree query that reports one shows up as a mismatch.
    for (int i = 0; i < mesh.polygonCount; i += 9)
        mesh.polygons[i].enabled = 0;
    // Comes last, once the positions and corners are final, because the planes are derived from
    // them.
    mesh.ComputePlanes();
}

// --- the property ------------------------------------------------------------------------

struct CTally {
    // Counts the scans' answers to sweeps. Rays are compared too, but not tallied.
    int misses = 0;
    int polygonHits = 0;
    int pointHits = 0;
};

// Sweeps and rays anywhere in the box around the scene's vertices and aimed at its
// vertices, all answered bit for bit as the scans answer them.
CTally CompareQueries(const CScene& scene, int count, float radius, uint32_t seed)
{
    std::mt19937 random(seed);
    // The box starts inside out, so the first vertex replaces both corners whatever its position.
    CVector lo(1e30f, 1e30f, 1e30f);
    CVector hi(-1e30f, -1e30f, -1e30f);
    for (int i = 0; i < scene.VertexCount(); ++i) {
        const CVector& p = scene.Vertices()[i].position;
        lo = CVector(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = CVector(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    const CVector span = hi.Subtract(lo);
    const float extent = std::max(span.x, std::max(span.y, span.z));
    std::uniform_real_distribution<float> share(0.0f, 1.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> vertex(0, scene.VertexCount() - 1);
    const auto direction = [&]() {
        // Starts from the zero vector so that Normalize fails and the loop draws at least once. It
        // also redraws if a random vector cannot be normalized.
        CVector v(0, 0, 0);
        while (!v.Normalize())
            v = CVector(unit(random), unit(random), unit(random));
        return v;
    };
    const auto inBox = [&]() {
        // The factor runs from -0.1 to 1.1, so starts also fall up to a tenth of the box outside
        // it. On an axis from 0 to 80 that gives -8 to 88.
        return CVector(lo.x + span.x * (1.2f * share(random) - 0.1f), lo.y + span.y * (1.2f * share(random) - 0.1f),
                       lo.z + span.z * (1.2f * share(random) - 0.1f));
    };
    CTally tally;
    for (int q = 0; q < count; ++q) {
        // A third of the sweeps vary the radius between 0.2 and 2.2 times the given one. The
        // remainders by 3, 4, 5 and 7 used in this loop share no common factor, so their choices
        // meet in all combinations within 420 queries.
        const float r = q % 3 == 0 ? radius * (0.2f + 2.0f * share(random)) : radius;
        CVector start;
        CVector move;
        if (q % 2 == 0) {
            start = inBox();
            move = direction().Scale(extent * (0.01f + 0.4f * share(random)));
        } else {
            // At a vertex, often exactly: corners and edges touched at the same fraction.
            const CVector target = scene.Vertices()[vertex(random)].position;
            // When q % 4 is 1 the aim is the vertex itself; when it is 3 the aim is moved off by
            // less than r, so the sphere can still brush the vertex.
            const CVector aim = q % 4 == 1 ? target : target.Add(direction().Scale(r * share(random)));
            // The start lies at least r from the aim, so apart from rounding the sphere does not
            // begin overlapping it.
            start = aim.Add(direction().Scale(r + extent * 0.1f * share(random)));
            // One to two times the way to the aim, so the centre reaches or passes it. With r = 1,
            // a distance of 5 and a factor of 2, the move is 10 long and the sphere touches the
            // aim at fraction (5 - 1) / 10 = 0.4.
            move = aim.Subtract(start).Scale(1.0f + share(random));
        }
        // Every fifth sweep starts with a limit below 1, as if something nearer had already been
        // found, so that hits beyond the limit have to be refused.
        const float fraction = q % 5 == 0 ? share(random) : 100.0f;
        CResult expected;
        expected.fraction = fraction;
        // Copied before the scan runs, so both sides start with the same limit and the same
        // markers.
        CResult actual = expected;
        scene.ScanSweepAll(start, move, r, expected);
        scene.Sweep(start, move, r, actual);
        EXPECT_TRUE(Same(expected, actual)) << "sweep " << q << " from (" << start.x << ", " << start.y << ", "
                                            << start.z << ") by (" << move.x << ", " << move.y << ", " << move.z
                                            << ") radius " << r;
        if (!expected.hit)
            ++tally.misses;
        else if (expected.polygon == nullptr)
            ++tally.pointHits;
        else
            ++tally.polygonHits;

        CResult expectedRay;
        expectedRay.fraction = q % 5 == 0 ? extent * share(random) : 1e30f;
        CResult actualRay = expectedRay;
        // The direction keeps the length of the move instead of being normalized, and every
        // seventh is cut to a thousandth, so the ray queries also meet short direction vectors.
        const CVector rayDirection = move.Scale(q % 7 == 0 ? 1e-3f : 1.0f);
        scene.ScanRayAll(start, rayDirection, expectedRay);
        scene.Ray(start, rayDirection, actualRay);
        EXPECT_TRUE(Same(expectedRay, actualRay)) << "ray " << q << " from (" << start.x << ", " << start.y << ", "
                                                  << start.z << ") along (" << rayDirection.x << ", "
                                                  << rayDirection.y << ", " << rayDirection.z << ")";
        // Stops after the first mismatch to keep the log short. HasFailure covers the whole test,
        // so once one scene has failed, later scenes in that test run a single query and their
        // tallies can fall short too.
        if (::testing::Test::HasFailure())
            break;
    }
    return tally;
}

// Every kind of answer occurred, so that the comparison covered each of them.
void ExpectEveryKind(const CTally& tally, int queries, int minPointHits)
{
    // The bounds are strict: with 6000 queries, 601 polygon hits pass and 600 do not. Point hits
    // have a lower floor of their own, since they count only where no polygon was hit.
    EXPECT_GT(tally.polygonHits, queries / 10);
    EXPECT_GT(tally.pointHits, minPointHits);
    EXPECT_GT(tally.misses, queries / 10);
}

// One sweep and one ray through the scene and through the scans; returns the scans'
// answers after checking that the scene gave the same.
CResult ExpectSweepAsScan(const CScene& scene, const CVector& start, const CVector& move, float radius,
                          float fraction)
{
    CResult expected;
    expected.fraction = fraction;
    CResult actual = expected;
    scene.ScanSweepAll(start, move, radius, expected);
    scene.Sweep(start, move, radius, actual);
    EXPECT_TRUE(Same(expected, actual)) << "sweep";
    return expected;
}

// Two misses also agree, so a test that needs a hit must check the returned answer as well.
CResult ExpectRayAsScan(const CScene& scene, const CVector& origin, const CVector& direction, float fraction)
{
    CResult expected;
    expected.fraction = fraction;
    CResult actual = expected;
    scene.ScanRayAll(origin, direction, expected);
    scene.Ray(origin, direction, actual);
    EXPECT_TRUE(Same(expected, actual)) << "ray";
    return expected;
}

class MeshTreeQueriesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The table is global and may already have been filled elsewhere in the same process, so
        // the standard textures are defined only while it is empty.
        if (g_textureTable.entryCount == 0)
            g_textureTable.DefineStandardTextures();
    }
};

constexpr int kQueries = 6000;

TEST_F(MeshTreeQueriesTest, TheRoomAnswersAsTheScan)
{
    CMesh room;
    BuildRoomModel(room);
    ExpectEveryKind(CompareQueries(CMeshScene(room), kQueries, 3.0f, 1), kQueries, 20);
}

TEST_F(MeshTreeQueriesTest, ARandomMeshAnswersAsTheScan)
{
    // The mesh and its queries use different seeds (2 and 34, then 3 and 51), so the queries do
    // not replay the numbers that built the mesh.
    for (uint32_t seed : {2u, 3u}) {
        std::mt19937 random(seed);
        CMesh mesh;
        BuildRandomMesh(mesh, random);
        ExpectEveryKind(CompareQueries(CMeshScene(mesh), kQueries, 1.0f, seed * 17), kQueries, 20);
    }
}

TEST_F(MeshTreeQueriesTest, BothPortalMapsAnswerAsTheScan)
{
    using Builder = void (*)(CPortalMap&);
    // A fresh map is built on each pass, so nothing carries over from the first to the second.
    for (Builder build : {&BuildMap1, &BuildMap2}) {
        CPortalMap map;
        build(map);
        ExpectEveryKind(CompareQueries(CMapScene(map), kQueries, 0.5f, 5), kQueries, 5);
    }
}

// Values at the edge of what the margins cover: the queries then fall back on the scan or
// must still agree with it.
TEST_F(MeshTreeQueriesTest, OddQueriesAnswerAsTheScan)
{
    CMesh room;
    BuildRoomModel(room);
    const CMeshScene scene(room);
    // The same move serves as the sweep's displacement and as the ray's direction; radius matters
    // to the sweep alone.
    struct CCase {
        const char* name;
        CVector start;
        CVector move;
        float radius;
        float fraction;
    };
    // Several values break ordinary float arithmetic. Squaring 3e20 overflows to infinity, and
    // near 1e12, the square of the huge radius, neighbouring floats are 65536 apart. The tiny
    // motion is less than half the float spacing near 37, so adding it to the start changes
    // nothing.
    const CCase cases[] = {
        {"NaN fraction", CVector(0, 0, 0), CVector(0, -80, 0), 3.0f, NAN},
        {"negative fraction", CVector(0, 0, 0), CVector(0, -80, 0), 3.0f, -1.0f},
        {"infinite fraction", CVector(0, 0, 0), CVector(0, -80, 0), 3.0f, INFINITY},
        {"negative radius", CVector(0, 0, 0), CVector(0, -80, 0), -3.0f, 100.0f},
        {"zero motion", CVector(0, -38, 0), CVector(0, 0, 0), 3.0f, 100.0f},
        {"huge radius", CVector(0, 0, 0), CVector(1, 0, 0), 1e6f, 100.0f},
        {"huge motion", CVector(0, 0, 0), CVector(3e20f, 1e20f, 0), 3.0f, 100.0f},
        {"NaN start", CVector(NAN, 0, 0), CVector(0, -80, 0), 3.0f, 100.0f},
        {"infinite motion", CVector(0, 0, 0), CVector(0, -INFINITY, 0), 3.0f, 100.0f},
        {"tiny motion", CVector(0, -36.99f, 0), CVector(0, -1e-6f, 0), 3.0f, 100.0f},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Whether these cases hit is left open; what counts is that both sides give the same
        // answer, down to a NaN in the output.
        ExpectSweepAsScan(scene, c.start, c.move, c.radius, c.fraction);
        ExpectRayAsScan(scene, c.start, c.move, c.fraction);
    }
}

// Triangles far away (x from 500), after the polygons and vertices a test set up, so
// that the mesh has enough polygons for rays to search its tree too.
constexpr int kFarTriangles = 20;
// Needs room for 60 vertices and 20 polygons from the given indices, and leaves ComputePlanes to
// the caller. The triangles lie in the plane y = 0 with gaps between them, the last one ending at
// x = 539.
void AddFarTriangles(CMesh& mesh, int firstVertex, int firstPolygon)
{
    for (int i = 0; i < kFarTriangles; ++i) {
        const float x = 500.0f + 2.0f * static_cast<float>(i);
        const int v = firstVertex + 3 * i;
        mesh.vertices[v].position = CVector(x, 0, 0);
        mesh.vertices[v + 1].position = CVector(x + 1, 0, 0);
        mesh.vertices[v + 2].position = CVector(x, 0, 1);
        CPolygon& triangle = mesh.polygons[firstPolygon + i];
        triangle.Allocate(3, nullptr);
        for (int k = 0; k < 3; ++k)
            triangle.SetCornerVertex(k, v + k);
    }
}

// A polygon whose corners lie on one line but which kept an earlier normal accepts every
// point of that line in its plane, however far from its corners: it must be found by
// every search.
TEST_F(MeshTreeQueriesTest, APolygonWithoutBoundsIsAlwaysTested)
{
    CMesh mesh;
    mesh.Allocate(3 + 3 * kFarTriangles, 1 + kFarTriangles, true);
    AddFarTriangles(mesh, 3, 1);
    mesh.vertices[0].position = CVector(0, 0, 0);
    mesh.vertices[1].position = CVector(1, 0, 0);
    mesh.vertices[2].position = CVector(2, 0, 0);
    CPolygon& line = mesh.polygons[0];
    line.Allocate(3, nullptr);
    for (int k = 0; k < 3; ++k)
        line.SetCornerVertex(k, k);
    // The edges are parallel, so their cross product is zero and gives no normal. It is set by
    // hand before ComputePlanes to stand for the one kept from earlier.
    line.normal = CVector(0, 1, 0);
    mesh.ComputePlanes();
    // At x = 1000 the ray is well past the far triangles and crosses y = 0 after 5 units, so the
    // hit can only come from the line polygon.
    EXPECT_TRUE(ExpectRayAsScan(CMeshScene(mesh), CVector(1000, 5, 0), CVector(0, -1, 0), 100.0f).hit);
}

// A quad with one corner lifted off the plane of the others accepts points over its
// outline projected onto that plane, which near the lifted corner lie outside the box of
// its corners.
TEST_F(MeshTreeQueriesTest, ANonPlanarPolygonIsBoundedByItsProjection)
{
    // With v this spans a plane through the origin that is tilted against the x and y axes. The
    // tilt matters: moving a corner along the normal also changes its x, and with it the box of
    // the corners.
    const CVector u = CVector(1, -1, 0).Scale(0.70710678f);
    const CVector v(0, 0, 1);
    const auto inPlane = [&](float s, float t) { return u.Scale(s).Add(v.Scale(t)); };
    CMesh mesh;
    mesh.Allocate(4 + 3 * kFarTriangles, 1 + kFarTriangles, true);
    AddFarTriangles(mesh, 4, 1);
    mesh.vertices[0].position = inPlane(5, -5);
    mesh.vertices[1].position = inPlane(5, 5);
    mesh.vertices[2].position = inPlane(-5, 5);
    CPolygon& quad = mesh.polygons[0];
    quad.Allocate(4, nullptr);
    for (int k = 0; k < 4; ++k)
        quad.SetCornerVertex(k, k);
    // The fourth corner first goes exactly into the plane, so that the first ComputePlanes yields
    // the normal along which it is then lifted.
    mesh.vertices[3].position = inPlane(-8, -8);
    mesh.ComputePlanes();
    // Lifted off the plane: its x grows by 0.21, so the lowest x of the corners is
    // 0.21 above that of the projected corner.
    mesh.vertices[3].position = inPlane(-8, -8).Add(quad.normal.Scale(quad.normal.x > 0 ? 0.3f : -0.3f));
    // Needed again, because the corner has moved since the last call.
    mesh.ComputePlanes();
    const CMeshScene scene(mesh);
    // From just in front of the plane, so that the whole query stays below that x.
    const CVector target = inPlane(-7.9f, -7.9f);
    // The projected corner has x = -5.66 and the lifted one -5.44. The target is at -5.59, and 0.1
    // along the normal shifts x by 0.07 at most, so start and path stay below -5.51, outside the
    // corners' box even with the sphere's radius of 0.01 added.
    const CVector start = target.Add(quad.normal.Scale(0.1f));
    // The plane is 0.1 away, so a limit of 0.11 just admits the hit and ends the ray right behind
    // it.
    EXPECT_TRUE(ExpectRayAsScan(scene, start, quad.normal.Scale(-1), 0.11f).hit);
    const CResult expectedSweep = ExpectSweepAsScan(scene, start, quad.normal.Scale(-0.2f), 0.01f, 100.0f);
    // A null polygon here would mean that the sweep had met a point instead of the quad's face.
    EXPECT_EQ(expectedSweep.polygon, &quad);
}

// Among equal fractions the earlier polygon wins, however the tree groups them: a flat
// grid touched exactly at shared corners, with the polygon order reversed.
TEST_F(MeshTreeQueriesTest, TiesGoToTheEarlierPolygon)
{
    for (bool reversed : {false, true}) {
        CMesh grid;
        BuildTerrainMesh(grid, 8, 1.0f, 0.0f);
        if (reversed) {
            for (int i = 0, j = grid.polygonCount - 1; i < j; ++i, --j) {
                // The corner list and its count have to move together, or a polygon would be read
                // with another's number of corners.
                std::swap(grid.polygons[i].vertexIndices, grid.polygons[j].vertexIndices);
                std::swap(grid.polygons[i].cornerCount, grid.polygons[j].cornerCount);
            }
            // The planes and the tree still describe the old order after the swap, so they are
            // computed again before any query.
            grid.ComputePlanes();
        }
        const CMeshScene scene(grid);
        for (int x = -3; x <= 3; ++x) {
            SCOPED_TRACE(testing::Message() << "onto x " << x << (reversed ? ", reversed" : ""));
            // The sphere touches the plane y = 0 when its centre is at y = 2, which is fraction (5
            // - 2) / 4 = 0.75. The hit is required, since a miss on both sides would say nothing
            // about ties.
            EXPECT_TRUE(ExpectSweepAsScan(scene, CVector(float(x), 5, 1), CVector(0, -4, 0), 2.0f, 100.0f).hit);
            EXPECT_TRUE(ExpectRayAsScan(scene, CVector(float(x), 5, 1), CVector(0, -1, 0), 100.0f).hit);
        }
    }
}

// The search is bounded: a short sweep over a 20,000-triangle field finds a few dozen
// polygons and points, not the whole mesh.
TEST_F(MeshTreeQueriesTest, AShortSweepVisitsOnlyNearbyPolygons)
{
    CMesh terrain;
    BuildTerrainMesh(terrain, 100, 1.0f, 3.0f);
    // Asserted and not just expected, because the bounds below mean little for a mesh of another
    // size.
    ASSERT_EQ(terrain.polygonCount, 20000);
    const CSegmentProbe probe(CVector(0.3f, 6, 0.6f), CVector(2, -6, 1), -0.001f, 1.0f, 1.0f);
    // Receives the found indices from both searches, but only the returned counts are checked. The
    // lower bounds matter as well: a search that found nothing would pass the upper ones.
    const int* found = nullptr;
    const int polygons = terrain.tree.FindPolygons(probe, found);
    EXPECT_GT(polygons, 0);
    EXPECT_LT(polygons, 200);
    const int points = terrain.tree.FindPoints(probe, found);
    EXPECT_GT(points, 0);
    EXPECT_LT(points, 100);
}

TEST_F(MeshTreeQueriesTest, QueriesAllocateNothing)
{
    if (!AllocationCounter::kAvailable)
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    CMesh terrain;
    BuildTerrainMesh(terrain, 40, 1.0f, 3.0f);
    CPortalMap map;
    BuildMap2(map);
    // Read after the terrain and the map are built, so that their own allocations are not counted.
    const long long before = AllocationCounter::Count();
    for (int i = 0; i < 100; ++i) {
        // Spreads the starts over a 10 by 10 pattern, using integer division for the row: i = 37
        // gives (2, 8, -2).
        const CVector start(float(i % 10) - 5.0f, 8.0f, float(i / 10) - 5.0f);
        float fraction = 100.0f;
        CVector vector;
        CPolygon* polygon = nullptr;
        CSector* sector = nullptr;
        CPortal* portal = nullptr;
        SweepSphereAgainstMesh(terrain.polygons, terrain.polygonCount, terrain.vertices, terrain.vertexCount, start,
                               CVector(1, -12, 2), 1.0f, fraction, vector, polygon, nullptr, &terrain.tree);
        // Reset before each query, because the fraction left by the previous one would otherwise
        // act as the limit of the next.
        fraction = 1e30f;
        IntersectRayWithMesh(terrain.polygons, terrain.polygonCount, terrain.vertices, start, CVector(1, -3, 2),
                             fraction, vector, polygon, &terrain.tree);
        fraction = 100.0f;
        // All the map queries leave from one point, with the x of the motion running from -50 to
        // 49, so they fan out in many directions.
        map.SphereHit(CVector(7, 2, 5), CVector(float(i) - 50.0f, -1, 3), 0.5f, fraction, polygon, vector, sector,
                      portal);
        fraction = 1e30f;
        map.RayHit(CVector(7, 2, 5), CVector(float(i) - 50.0f, -1, 3), fraction, vector, polygon, sector, portal);
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
}

}  // namespace
