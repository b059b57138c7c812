/*
 * Checks that a thrown ball starts clear of the walls and stays within the map's sectors.
 * ThrownBallCentre chooses the start from an eye point and a direction, LaunchBall sets the ball
 * state, and AdvanceBall moves it frame by frame with CMapSphereQuery answering for the map.
 * StaysInside runs that sequence, while SectorOf and Clearance judge positions from sector
 * containment and polygon planes. The fixture fills the global texture table before a map is
 * built, and fixed seeds make the random throws repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "RoomInterior.h"
#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "physics/BallMotion.h"
#include "portal/BallPlacement.h"
#include "portal/BuiltInMaps.h"
#include "portal/MapSphereQuery.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "texture/TextureTable.h"

namespace {

// The portal demo's ball.
constexpr float kRadius = 0.5f;
constexpr float kGravity = 0.002f;
// 1 / kRadius, so it has to change together with the radius.
constexpr float kInverseRadius = 2.0f;
// Goes to the placement, where it is the distance from the eye when nothing is in the way (x = 0
// to 2.5), and also to LaunchBall.
constexpr float kLaunch = 2.5f;

using Builder = void (*)(CPortalMap&);

class PortalBallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (g_textureTable.entryCount == 0)
            g_textureTable.DefineStandardTextures();
    }
};

// Returns the lowest index whose sector contains the point, since a point on a shared boundary can
// lie in two; -1 means outside the map.
int SectorOf(const CPortalMap& map, const CVector& point)
{
    for (int s = 0; s < map.sectorCount; ++s)
        if (map.GetSector(s)->Contains(point, map.vertices))
            return s;
    return -1;
}

// Least distance from point to the planes of the enabled polygons of sector s.
float Clearance(const CPortalMap& map, int s, const CVector& point)
{
    float least = 1e30f;
    const CSector& sector = *map.GetSector(s);
    for (int i = 0; i < sector.polygonCount; ++i) {
        const CPolygon& polygon = *sector.GetPolygon(i);
        // Openings are disabled polygons and don't limit the ball. Corner 0 is enough to measure
        // from, as the normal is perpendicular to the whole face; the result is negative behind
        // the plane.
        if (polygon.enabled)
            least = std::min(least, point.Subtract(map.vertices[polygon.vertexIndices[0]].position).Dot(polygon.normal));
    }
    return least;
}

struct ThrowCase {
    const char* name;
    CVector eye;
    CVector direction;
    CVector centre;  // where the thrown ball is put
};

class ThrowPlacementTest : public PortalBallTest, public ::testing::WithParamInterface<ThrowCase> {};

// Map 1: the box -30 <= x <= 30, -10 <= y <= 10, -20 <= z <= 20, open at x = 30.
TEST_P(ThrowPlacementTest, StopsShortOfTheFirstSurface)
{
    const ThrowCase& c = GetParam();
    CPortalMap map;
    BuildMap1(map);
    const CVector centre = ThrownBallCentre(map, c.eye, c.direction, kLaunch, kRadius);
    // The margin covers the small gap left before a surface. The slanted row would touch x = -30
    // after 0.5 / 0.6 = 0.8333 units and is expected 0.01 earlier, at 0.8233, which gives
    // (-29.494, 0.6587). The clearance check below then allows no error on the wall side.
    EXPECT_NEAR(centre.x, c.centre.x, 0.011f);
    EXPECT_NEAR(centre.y, c.centre.y, 0.011f);
    EXPECT_NEAR(centre.z, c.centre.z, 0.011f);
    const int s = SectorOf(map, centre);
    ASSERT_NE(s, -1);
    EXPECT_GE(Clearance(map, s, centre), kRadius);
}

// EyeInsideTheRadius begins 0.2 from the wall and 0.1 from the floor and is pushed out to 0.5 from
// both. ThroughTheOpening crosses the open plane x = 30 and keeps its full distance, 29 + 2.5 =
// 31.5.
INSTANTIATE_TEST_SUITE_P(
    Portal, ThrowPlacementTest,
    ::testing::Values(
        ThrowCase{"NothingInTheWay", CVector(0, 0, 0), CVector(1, 0, 0), CVector(2.5f, 0, 0)},
        ThrowCase{"WallOneUnitAhead", CVector(-29, 0, 0), CVector(-1, 0, 0), CVector(-29.5f, 0, 0)},
        ThrowCase{"WallSlantedAhead", CVector(-29, 0, 0), CVector(-0.6f, 0.8f, 0), CVector(-29.494f, 0.6587f, 0)},
        ThrowCase{"EyeInsideTheRadius", CVector(-29.8f, -9.9f, 0), CVector(-1, 0, 0), CVector(-29.5f, -9.5f, 0)},
        ThrowCase{"ThroughTheOpening", CVector(29, 0, 0), CVector(1, 0, 0), CVector(31.5f, 0, 0)}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return info.param.name; });

TEST_F(PortalBallTest, StartPointOnMap2IsMovedOffTheFloor)
{
    CPortalMap map;
    BuildMap2(map);
    const CVector start = ClearOfSurfaces(map, CVector(0, 0, 5), kRadius);
    const int s = SectorOf(map, start);
    ASSERT_NE(s, -1);
    EXPECT_GE(Clearance(map, s, start), kRadius - 1e-5f);
    EXPECT_NEAR(start.y, kRadius, 1e-5f);
    // A point already clear stays where it is.
    const CVector clear = ClearOfSurfaces(map, CVector(7, 2, 5), kRadius);
    EXPECT_EQ(clear.x, 7.0f);
    EXPECT_EQ(clear.y, 2.0f);
    EXPECT_EQ(clear.z, 5.0f);
}

// A random point inside a random sector of map.
CVector RandomEye(const CPortalMap& map, std::mt19937& random)
{
    std::uniform_int_distribution<int> pick(0, map.sectorCount - 1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (;;) {
        // A new sector is drawn on each retry, so sectors that fill little of their bounding box
        // are chosen less often.
        const CSector& sector = *map.GetSector(pick(random));
        CVector low(1e30f, 1e30f, 1e30f);
        CVector high(-1e30f, -1e30f, -1e30f);
        for (int i = 0; i < sector.polygonCount; ++i) {
            const CPolygon& polygon = *sector.GetPolygon(i);
            for (int k = 0; k < polygon.cornerCount; ++k) {
                const CVector& p = map.vertices[polygon.vertexIndices[k]].position;
                low = CVector(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
                high = CVector(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
            }
        }
        const CVector eye(low.x + (high.x - low.x) * unit(random), low.y + (high.y - low.y) * unit(random),
                          low.z + (high.z - low.z) * unit(random));
        // The box may reach beyond a sector that isn't box-shaped, so points outside the sector
        // are thrown away.
        if (sector.Contains(eye, map.vertices))
            return eye;
    }
}

CVector RandomDirection(std::mt19937& random)
{
    // Three independent normal values favour no direction, whereas uniform values in a cube would
    // crowd towards its corners. A vector that can't be normalised is drawn again.
    std::normal_distribution<float> normal(0.0f, 1.0f);
    for (;;) {
        CVector d(normal(random), normal(random), normal(random));
        if (d.Normalize())
            return d;
    }
}

// Runs a throw as the demo makes it for frames frames of random length; false as soon as
// the ball is in no sector.
bool StaysInside(const CPortalMap& map, const CVector& eye, const CVector& direction, int frames, std::mt19937& random)
{
    const CMapSphereQuery query(map);
    CBallState ball;
    LaunchBall(ball, eye, direction, kLaunch);
    // Set after LaunchBall, so that the ball starts from the placement that takes the walls into
    // account.
    ball.frame.position = ThrownBallCentre(map, eye, direction, kLaunch, kRadius);
    for (int frame = 0; frame <= frames; ++frame) {
        // Checked before the first advance as well, so a bad start position fails at once.
        if (SectorOf(map, ball.frame.position) == -1)
            return false;
        AdvanceBall(ball, RandomFrameMs(random), kGravity, kRadius, kInverseRadius, &query);
    }
    return true;
}

// Throws from within the radius of an edge that ends a wall, on map 2: the ball starts
// clear of the wall's plane although it is beyond the wall's end.
TEST_F(PortalBallTest, ThrowsBesideTheEndOfAWallStayInside)
{
    struct Throw {
        CVector eye, direction;
    };
    const Throw throws[] = {
        {CVector(0.0413f, 1.5602f, 4.6067f), CVector(-0.4471f, 0.8930f, 0.0505f)},
        {CVector(0.3430f, 0.1121f, 4.9751f), CVector(-0.8547f, 0.0334f, 0.5180f)},
        {CVector(5.3394f, 1.5532f, 18.0686f), CVector(-0.9853f, 0.1651f, -0.0449f)},
        {CVector(5.3358f, 2.4646f, 18.2375f), CVector(-0.7591f, -0.3601f, -0.5423f)},
    };
    CPortalMap map;
    BuildMap2(map);
    // One generator serves all four throws, so adding or reordering entries changes the frame
    // lengths of those that follow.
    std::mt19937 random(77);
    for (const Throw& t : throws)
        EXPECT_TRUE(StaysInside(map, t.eye, t.direction, 1000, random))
            << "from (" << t.eye.x << ", " << t.eye.y << ", " << t.eye.z << ")";
}

struct MapCase {
    const char* name;
    Builder build;
    int throws;
};

class ThrownBallPropertyTest : public PortalBallTest, public ::testing::WithParamInterface<MapCase> {};

// Thrown from anywhere inside the map, as the demo throws it, and left to bounce for a
// thousand frames, the ball stays inside the map's sectors.
TEST_P(ThrownBallPropertyTest, StaysInsideTheMap)
{
    constexpr int kFrames = 1000;
    CPortalMap map;
    GetParam().build(map);
    // The seed depends on the throw count, 4242 + 1500 = 5742 for both maps; changing the count
    // changes the whole sequence, not just its length.
    std::mt19937 random(4242u + unsigned(GetParam().throws));
    for (int t = 0; t < GetParam().throws; ++t) {
        const CVector eye = RandomEye(map, random);
        const CVector direction = RandomDirection(random);
        ASSERT_TRUE(StaysInside(map, eye, direction, kFrames, random))
            << "throw " << t << " from (" << eye.x << ", " << eye.y << ", " << eye.z << ") along (" << direction.x
            << ", " << direction.y << ", " << direction.z << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Portal, ThrownBallPropertyTest,
                         ::testing::Values(MapCase{"Map1", BuildMap1, 1500}, MapCase{"Map2", BuildMap2, 1500}),
                         [](const ::testing::TestParamInfo<MapCase>& info) { return info.param.name; });

} // namespace
