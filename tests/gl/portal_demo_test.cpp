/*
 * Runs the portal demo in a headless host with scripted keys, cursor moves and clicks, and checks
 * the camera, frustum, lights, ball, decals, lightmaps and pixels that result. A test sets keys
 * and controls, then Run pumps a number of frames. Callbacks given to At before Run are called
 * after the frame of their number, counted from 0, and what they change takes effect in the next
 * frame. The first frame has no elapsed time, so motion needs one frame more than its steps. The
 * maps are destroyed when a run ends, so their contents are checked inside a callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "DemoTest.h"
#include "GlTestContext.h"
#include "demo/HeadlessHost.h"
#include "ReferenceImage.h"
#include "decal/DecalSet.h"
#include "demo/DemoLoop.h"
#include "geometry/LightList.h"
#include "geometry/Polygon.h"
#include "portal/Frustum.h"
#include "portal/PortalDemo.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "portal/TraversalStats.h"
#include "texture/Texture.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr float kTolerance = 1e-3f;
constexpr int kShift = 16;

const char* const kInfoText =
    "Portals in 3D - hit Esc to allow mouse control, hold mouse button to rotate, QWERASDF keys to spin, slide "
    "and move.  The white square represents the actual viewpoint.  As long as it is filled, the algorithm "
    "works.  Now with mirrors and dynamic lights!";

// The map polygons of the stone room's wall z = 23 that the start view's centre looks at.
constexpr int kStoneSector = 3;
// Serves as an index into the sector's polygons and into its decalSets alike.
constexpr int kStoneWall = 1;

class PortalDemoTest : public CDemoTest<CPortalDemo, kWidth, kHeight> {
protected:
    // Inspects the state after the last frame of a first run, before End destroys the maps.
    void RunKeepingMaps(int frames, const std::function<void()>& inspect)
    {
        // Pumps count from 0 and go on counting over later runs, so frames - 1 is the last frame
        // for the first run only.
        m_host.At(frames - 1, [&](CHeadlessHost&) { inspect(); });
        Run(frames);
    }
    // Map numbers here start at 0: 0 is the demo's map 1.
    void UseMap(int map) { m_host.GetControls().map = map; }
    void ClickCentreAt(int pump)
    {
        m_host.At(pump, [](CHeadlessHost& host) { host.ClickAt(kWidth / 2, kHeight / 2); });
    }
};

void ExpectVector(const CVector& actual, const CVector& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(PortalDemoTest, ShowsTheInfoTextAndStartsAtTheStartPoint)
{
    RunKeepingMaps(1, [&] {
        ExpectVector(m_demo.GetCamera().position, CVector(7, 2, 5));
        ExpectVector(m_demo.GetCamera().axis2, CVector(0, 0, 1));
        EXPECT_EQ(m_demo.GetCurrentMap(), m_demo.GetMap(0));
    });
    EXPECT_EQ(m_host.GetInfoText(), kInfoText);
    EXPECT_EQ(m_demo.GetMap(0), nullptr);  // both maps end with the run
    EXPECT_EQ(m_demo.GetMap(1), nullptr);
}

struct KeyCase {
    const char* name;
    int key;
    CVector movement;   // of the position after one second
    float rollDegrees;  // about axis2 after one second
};

class PortalKeyTest : public PortalDemoTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PortalKeyTest, OneSecondOfAKey)
{
    const KeyCase& c = GetParam();
    m_host.SetKey(c.key, true);
    m_host.SetFrameTime(20);
    Run(51);  // the first frame has no elapsed time; fifty more make a second
    const CObjectFrame& camera = m_demo.GetCamera();
    // Fifty steps of 20 ms at 0.01 units per millisecond make the 10 units of the table.
    ExpectVector(camera.position, CVector(7, 2, 5).Add(c.movement));
    // Rounding may put axis0.x just above 1, where acos gives NaN, hence the clamp. acos gives an
    // angle without a direction, so Q and E both read 100 here; that they roll opposite ways is
    // checked in QAndERollOppositeWays.
    const float roll = std::acos(std::max(-1.0f, std::min(1.0f, camera.axis0.x))) * 57.2957795f;
    EXPECT_NEAR(roll, c.rollDegrees, 0.01f);
    ExpectVector(camera.axis2, CVector(0, 0, 1));
}

// A is +x and D is -x because axis0, at the start, points to the left of the view.
INSTANTIATE_TEST_SUITE_P(Portal, PortalKeyTest,
                         ::testing::Values(KeyCase{"W", 'W', CVector(0, 0, 10), 0},
                                           KeyCase{"S", 'S', CVector(0, 0, -10), 0},
                                           KeyCase{"A", 'A', CVector(10, 0, 0), 0},
                                           KeyCase{"D", 'D', CVector(-10, 0, 0), 0},
                                           KeyCase{"R", 'R', CVector(0, 10, 0), 0},
                                           KeyCase{"F", 'F', CVector(0, -10, 0), 0},
                                           KeyCase{"Q", 'Q', CVector(0, 0, 0), 100},
                                           KeyCase{"E", 'E', CVector(0, 0, 0), 100}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

struct OpeningPlaneCase {
    const char* name;
    // Must divide 2300 without rest, or the walk stops short of the plane: 25, 50 and 100 ms make
    // 92, 46 and 23 steps.
    uint32_t frameMs;
};

class PortalOpeningPlaneTest : public PortalDemoTest, public ::testing::WithParamInterface<OpeningPlaneCase> {};

// Walking +x on map 1 from the start lands exactly in the opening's plane x = 30, the
// eye inside the opening: both boxes are drawn, sector 1 on the left half of the view.
TEST_P(PortalOpeningPlaneTest, EyeInTheOpeningSeesBothBoxes)
{
    const uint32_t ms = GetParam().frameMs;
    UseMap(0);
    m_host.SetKey('A', true);
    m_host.SetFrameTime(ms);
    const int frames = 1 + int(2300 / ms);  // 23 units at 0.01 per millisecond
    RunKeepingMaps(frames, [&] {
        // Compared exactly, since an eye a rounding step off the plane would lie on one side of it
        // and the case under test would not arise.
        ASSERT_EQ(m_demo.GetCamera().position.x, 30.0f);
        const CTraversalStats& stats = m_demo.GetCurrentMap()->GetTraversalStats();
        EXPECT_EQ(stats.sectorsVisited, 2);
        for (const int x : {kWidth / 4, 3 * kWidth / 4}) {
            const CGlTestContext::Pixel pixel = m_gl.ReadPixel(x, kHeight / 2);
            EXPECT_GT(pixel.r + pixel.g + pixel.b, 30) << "column " << x;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Portal, PortalOpeningPlaneTest,
                         ::testing::Values(OpeningPlaneCase{"Frames25ms", 25}, OpeningPlaneCase{"Frames50ms", 50},
                                           OpeningPlaneCase{"Frames100ms", 100}),
                         [](const ::testing::TestParamInfo<OpeningPlaneCase>& info) { return info.param.name; });

TEST_F(PortalDemoTest, QAndERollOppositeWays)
{
    m_host.SetKey('Q', true);
    // Two frames are one step of rolling. The second run begins with the start camera again, so
    // the two rolls can be compared.
    Run(2);
    const float q = m_demo.GetCamera().axis0.y;
    m_host.SetKey('Q', false);
    m_host.SetKey('E', true);
    Run(2);
    // Without this, keys that did nothing would pass, as 0 equals -0.
    EXPECT_NE(q, 0.0f);
    EXPECT_FLOAT_EQ(m_demo.GetCamera().axis0.y, -q);
}

struct SteerCase {
    const char* name;
    bool shift;
    float turnDegrees;
};

class PortalSteerTest : public PortalDemoTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(PortalSteerTest, FivePixelsRightTurnOneDegreeOnlyWithShift)
{
    m_host.SetManeuver(true);
    m_host.SetKey(kShift, GetParam().shift);
    m_host.SetCursorDelta(5, 0);
    // Turning goes by cursor pixels, not by time, so the first frame already shows it.
    Run(1);
    const CObjectFrame& camera = m_demo.GetCamera();
    const float turn = std::acos(std::min(1.0f, camera.axis2.z)) * 57.2957795f;
    EXPECT_NEAR(turn, GetParam().turnDegrees, 0.01f);
    ExpectVector(camera.axis1, CVector(0, 1, 0));
    // The reference follows the cursor with or without Shift, so movement made before Shift is
    // pressed is not applied later as a jump.
    EXPECT_EQ(m_host.GetCursorReferenceX(), 5);
}

INSTANTIATE_TEST_SUITE_P(Portal, PortalSteerTest,
                         ::testing::Values(SteerCase{"WithShift", true, 1.0f}, SteerCase{"WithoutShift", false, 0.0f}),
                         [](const ::testing::TestParamInfo<SteerCase>& info) { return info.param.name; });

TEST_F(PortalDemoTest, MapsThreeToFiveKeepTheCurrentMap)
{
    // A folder without map files: "Map 3" to "Map 5" have no map.
    m_demo.SetMapFolders({"no-such-map-folder"});
    const CPortalMap* seen[4] = {};
    // Index 2 is the demo's map 3, which has no file here. No map was current before, so there is
    // none to keep and the first frame has a null map.
    UseMap(2);
    // Each callback notes the map the last frame used, then picks the one for the next frame: the
    // indices asked for are 2, 1, 3 and 0 in turn.
    m_host.At(0, [&](CHeadlessHost& host) {
        seen[0] = m_demo.GetCurrentMap();
        host.GetControls().map = 1;
    });
    m_host.At(1, [&](CHeadlessHost& host) {
        seen[1] = m_demo.GetCurrentMap();
        host.GetControls().map = 3;
    });
    m_host.At(2, [&](CHeadlessHost& host) {
        seen[2] = m_demo.GetCurrentMap();
        host.GetControls().map = 0;
    });
    m_host.At(3, [&](CHeadlessHost&) { seen[3] = m_demo.GetCurrentMap(); });
    const CPortalMap* maps[2] = {};
    // A second callback on the same pump. The maps' addresses are taken while the maps exist;
    // after the run they are just compared.
    m_host.At(0, [&](CHeadlessHost&) {
        maps[0] = m_demo.GetMap(0);
        maps[1] = m_demo.GetMap(1);
    });
    Run(4);
    EXPECT_EQ(seen[0], nullptr);
    EXPECT_EQ(seen[1], maps[1]);
    // Index 3 has no map either, so the map of the frame before stays.
    EXPECT_EQ(seen[2], maps[1]);
    EXPECT_EQ(seen[3], maps[0]);
}

struct RayCase {
    const char* name;
    bool testFrustum;
};

class PortalPickTest : public PortalDemoTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PortalPickTest, CentreClickAtTheStartIsTheCameraAxis)
{
    m_host.GetControls().frustum = GetParam().testFrustum;
    // The click's ray is worked out as the click is made, so it can be read after one frame.
    // Through the centre of the view it is the camera's axis2, however wide the view.
    ClickCentreAt(0);
    Run(1);
    ExpectVector(m_host.GetClickEye(), CVector(7, 2, 5));
    ExpectVector(m_host.GetClickDirection(), CVector(0, 0, 1));
}

INSTANTIATE_TEST_SUITE_P(Portal, PortalPickTest,
                         ::testing::Values(RayCase{"WideView", false}, RayCase{"TestFrustum", true}),
                         [](const ::testing::TestParamInfo<RayCase>& info) { return info.param.name; });

struct FrustumCase {
    const char* name;
    bool testFrustum;
    float slope;  // planes axis2 + slope axis0, axis2 + slope axis1, axis2 - slope axis0, axis2 - slope axis1
};

class PortalFrustumTest : public PortalDemoTest, public ::testing::WithParamInterface<FrustumCase> {};

TEST_P(PortalFrustumTest, PlanesOfTheViewVolumeAtTheStart)
{
    const FrustumCase& c = GetParam();
    m_host.GetControls().frustum = c.testFrustum;
    Run(1);
    const CFrustum& frustum = m_demo.GetFrustum();
    ExpectVector(frustum.eye, CVector(7, 2, 5));
    ExpectVector(frustum.direction, CVector(0, 0, 1));
    // Seen from the eye, a slope of k admits points with |x| <= z / k: 1 is a half angle of 45
    // degrees, 3 one of about 18.4. The normals point inwards and have length 1, so (3, 0, 1) is
    // divided by the root of 10.
    const float k = c.slope;
    const float length = std::sqrt(k * k + 1.0f);
    const CVector expected[4] = {CVector(k, 0, 1), CVector(0, k, 1), CVector(-k, 0, 1), CVector(0, -k, 1)};
    int i = 0;
    for (const CVectorNode* m = frustum.planes.head.next; m != &frustum.planes.tail; m = m->next, ++i) {
        // Stops before a fifth plane would read past the expected four.
        ASSERT_LT(i, 4);
        ExpectVector(m->value, expected[i].Scale(1.0f / length));
    }
    EXPECT_EQ(i, 4);
}

INSTANTIATE_TEST_SUITE_P(Portal, PortalFrustumTest,
                         ::testing::Values(FrustumCase{"WideView", false, 1.0f},
                                           FrustumCase{"TestFrustum", true, 3.0f}),
                         [](const ::testing::TestParamInfo<FrustumCase>& info) { return info.param.name; });

TEST_F(PortalDemoTest, LightsFollowCameraAndBallAsTheirChecksSay)
{
    UseMap(1);
    // The list's order is the reverse of the controls' numbers: the map's first light, at the
    // camera, goes by light2, and the second, at the ball, by light1. Setting the two controls
    // differently shows a mix-up.
    m_host.GetControls().light1 = true;
    m_host.GetControls().light2 = false;
    // Moves the camera, so a light left at the start point would not match.
    m_host.SetKey('W', true);
    RunKeepingMaps(3, [&] {
        const CLight* cameraLight = m_demo.GetCurrentMap()->lights.First();
        ASSERT_NE(cameraLight, nullptr);
        const CLight* ballLight = cameraLight->next;
        ExpectVector(cameraLight->position, m_demo.GetCamera().position);
        ExpectVector(ballLight->position, m_demo.GetBall().frame.position);
        EXPECT_EQ(cameraLight->enabled, 0);
        EXPECT_EQ(ballLight->enabled, 1);
        EXPECT_EQ(m_demo.GetCurrentMap()->avatar.mesh, &m_host.GetPyramidMesh());
        EXPECT_EQ(m_demo.GetCurrentMap()->prop.mesh, &m_host.GetBallMesh());
        EXPECT_FLOAT_EQ(m_demo.GetCurrentMap()->prop.scale.x, 0.5f);
    });
}

TEST_F(PortalDemoTest, BallClickThrowsTheBallAlongTheRay)
{
    UseMap(1);
    m_host.GetControls().clickMode = 2;
    // The click falls after the first frame, so the second throws the ball and moves it by one
    // step.
    ClickCentreAt(0);
    CVector position(0, 0, 0);
    CVector velocity(0, 0, 0);
    m_host.At(1, [&](CHeadlessHost&) {
        position = m_demo.GetBall().frame.position;
        velocity = m_demo.GetBall().velocity;
    });
    Run(2);
    // Thrown from (7, 2, 7.5) at 2.5 along +z, then one 20 ms step.
    EXPECT_NEAR(velocity.z, 2.5f, kTolerance);
    // Falling adds 0.002 per millisecond: 20 ms make 0.04 downwards.
    EXPECT_NEAR(velocity.y, -20 * 0.002f, kTolerance);
    EXPECT_NEAR(position.x, 7.0f, kTolerance);
    // Movement is velocity * ms * 0.016: 2.5 * 20 * 0.016 = 0.8, so z = 8.3.
    EXPECT_NEAR(position.z, 7.5f + 2.5f * 20 * 0.016f, kTolerance);
}

TEST_F(PortalDemoTest, BallStartsClearOfMap2sFloor)
{
    // The start point (0, 0, 5) lies in map 2's floor plane; the ball is lifted clear
    // and comes to rest on the floor instead of falling through it.
    UseMap(1);
    m_host.SetFrameTime(20);
    RunKeepingMaps(6, [&] {
        const CVector& centre = m_demo.GetBall().frame.position;
        // The floor is at y = 0 and the ball rests with its centre about half a unit above it.
        EXPECT_NEAR(centre.y, 0.5f, 0.05f);
        const CPortalMap& map = *m_demo.GetCurrentMap();
        bool inside = false;
        for (int s = 0; s < map.sectorCount; ++s)
            inside = inside || map.GetSector(s)->Contains(centre, map.vertices);
        EXPECT_TRUE(inside);
    });
}

TEST_F(PortalDemoTest, ClickThatHitsNothingDoesNothing)
{
    UseMap(1);
    m_host.GetControls().clickMode = 2;
    // The ray is given directly, starting far outside the map and pointing up, so it meets no
    // polygon.
    m_host.At(0, [](CHeadlessHost& host) { host.SetViewClick(CVector(100, 100, 100), CVector(0, 1, 0)); });
    // Not zero, so the test fails if the callback is never called.
    CVector velocity(1, 1, 1);
    m_host.At(1, [&](CHeadlessHost& host) {
        velocity = m_demo.GetBall().velocity;
        // The click is used up though it hit nothing; otherwise it would still be pending for the
        // next frame.
        EXPECT_FALSE(host.IsViewClicked());
    });
    Run(2);
    EXPECT_FLOAT_EQ(velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(velocity.z, 0.0f);
}

TEST_F(PortalDemoTest, SecondRunStartsTheBallClockAfresh)
{
    UseMap(0);  // map 1, where the start point lies clear of every surface
    Run(2);
    // 100 seconds pass between the runs. A clock kept from the first run would add them to the
    // ball's fall.
    m_host.SetTime(m_host.GetTime() + 100000);
    CVector position(0, 0, 0);
    // The pump count goes on from the first run, so this is the second frame of the second run.
    m_host.At(m_host.GetFramesPumped() + 1, [&](CHeadlessHost&) { position = m_demo.GetBall().frame.position; });
    // One step changes the speed first and then moves the ball with it: 20 * 0.002 = 0.04
    // downwards, then 0.04 * 20 * 0.016 = 0.0128 units of fall.
    Run(2);
    // Two frames of the second run: at most one 20 ms step of free fall from rest.
    ExpectVector(position, CVector(0, -20 * 0.002f * 20 * 0.016f, 5), 1e-4f);
}

struct DecalCase {
    const char* name;
    int decalType;
    float size;
};

class PortalDecalTest : public PortalDemoTest, public ::testing::WithParamInterface<DecalCase> {};

TEST_P(PortalDecalTest, CentreClickPlacesADecalOfItsSize)
{
    UseMap(1);
    m_host.GetControls().clickMode = 0;
    m_host.GetControls().decalType = GetParam().decalType;
    ClickCentreAt(0);
    RunKeepingMaps(2, [&] {
        const CSector& stone = *m_demo.GetCurrentMap()->GetSector(kStoneSector);
        const CDecalSet& set = stone.decalSets[kStoneWall];
        // In an empty set head.next is no decal, so the test must stop here before reading one.
        ASSERT_FALSE(set.IsEmpty());
        const CDecal& decal = *set.head.next;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int i = 0; i < decal.vertexCount; ++i) {
            minX = std::min(minX, decal.vertices[i].position.x);
            maxX = std::max(maxX, decal.vertices[i].position.x);
            minY = std::min(minY, decal.vertices[i].position.y);
            maxY = std::max(maxY, decal.vertices[i].position.y);
            EXPECT_NEAR(decal.vertices[i].position.z, 23.0f, 1e-3f);
        }
        EXPECT_NEAR(maxX - minX, GetParam().size, 1e-3f);
        EXPECT_NEAR(maxY - minY, GetParam().size, 1e-3f);
        // The click ray along +z from (7, 2, 5) meets the wall at (7, 2, 23), where the decal is
        // centred.
        EXPECT_NEAR((maxX + minX) / 2, 7.0f, 1e-3f);
        EXPECT_NEAR((maxY + minY) / 2, 2.0f, 1e-3f);
    });
}

INSTANTIATE_TEST_SUITE_P(Portal, PortalDecalTest,
                         ::testing::Values(DecalCase{"Picture", 0, 2.0f}, DecalCase{"BulletHole", 2, 0.5f},
                                           DecalCase{"Crack", 5, 2.0f}),
                         [](const ::testing::TestParamInfo<DecalCase>& info) { return info.param.name; });

// The picture reads as on the screen, not mirrored: its first texture coordinate grows
// to the right of the view (world -x, the camera's axis0 pointing left) and its second
// upwards.
TEST_F(PortalDemoTest, PictureDecalIsNotMirrored)
{
    UseMap(1);
    m_host.GetControls().clickMode = 0;
    m_host.GetControls().decalType = 0;
    ClickCentreAt(0);
    RunKeepingMaps(2, [&] {
        const CSector& stone = *m_demo.GetCurrentMap()->GetSector(kStoneSector);
        const CDecalSet& set = stone.decalSets[kStoneWall];
        ASSERT_FALSE(set.IsEmpty());
        const CDecal& decal = *set.head.next;
        const CPolygon& piece = decal.polygon;
        ASSERT_GE(piece.cornerCount, 3);
        // Differences from corner 0 are compared, so it does not matter where on the picture the
        // corners lie. Two units to the right of the view are b.x - a.x = -2, which gives du = 1.
        for (int i = 1; i < piece.cornerCount; ++i) {
            const CVector& a = decal.vertices[piece.vertexIndices[0]].position;
            const CVector& b = decal.vertices[piece.vertexIndices[i]].position;
            const float du = piece.texCoords[i].u - piece.texCoords[0].u;
            const float dv = piece.texCoords[i].v - piece.texCoords[0].v;
            // Across 2 units of picture the coordinates run from 0 to 1.
            EXPECT_NEAR(du, -(b.x - a.x) / 2.0f, 1e-3f) << "corner " << i;
            EXPECT_NEAR(dv, (b.y - a.y) / 2.0f, 1e-3f) << "corner " << i;
        }
    });
}

struct EdgeOnCase {
    const char* name;
    int turnKey;  // none (0): the camera looks along +z, edge-on to the wall x = 10
    bool decal;
};

class PortalEdgeOnTest : public PortalDemoTest, public ::testing::WithParamInterface<EdgeOnCase> {};

TEST_P(PortalEdgeOnTest, SurfaceSeenEdgeOnGetsNoDecal)
{
    UseMap(1);
    m_host.GetControls().clickMode = 0;
    if (GetParam().turnKey != 0) {
        m_host.SetManeuver(true);
        m_host.SetKey(kShift, true);
        // At 5 pixels a degree; to the left, towards the wall.
        m_host.SetCursorDelta(-150, 0);  // 30 degrees
    }
    // Steering stops after the first frame so that the second, which handles the click, does not
    // turn the camera again.
    m_host.At(0, [](CHeadlessHost& host) {
        host.SetManeuver(false);
        // The ray itself hits the wall x = 10 head-on in both cases; the camera's direction alone
        // decides.
        host.SetViewClick(CVector(7, 2, 17), CVector(1, 0, 0));
    });
    RunKeepingMaps(2, [&] {
        const CSector& grass = *m_demo.GetCurrentMap()->GetSector(2);
        EXPECT_EQ(!grass.decalSets[1].IsEmpty(), GetParam().decal);
    });
}

INSTANTIATE_TEST_SUITE_P(Portal, PortalEdgeOnTest,
                         ::testing::Values(EdgeOnCase{"EdgeOn", 0, false}, EdgeOnCase{"Turned", 1, true}),
                         [](const ::testing::TestParamInfo<EdgeOnCase>& info) { return info.param.name; });

TEST_F(PortalDemoTest, LightmapClickPaintsASpotInTheChosenColour)
{
    UseMap(1);
    m_host.GetControls().clickMode = 1;
    m_host.GetControls().color = 1;
    ClickCentreAt(0);
    RunKeepingMaps(2, [&] {
        const CSector& stone = *m_demo.GetCurrentMap()->GetSector(kStoneSector);
        const CPolygon& wall = *stone.GetPolygon(kStoneWall);
        const CTexture& lightmap = *stone.lightmaps[wall.lightmapIndex];
        float u = 0.0f;
        float v = 0.0f;
        wall.GetLightmapCoords(CVector(7, 2, 23), u, v);
        // A coordinate of 1 would give one texel past the last, hence the min.
        const int x = std::min(lightmap.width - 1, int(u * lightmap.width));
        const int y = std::min(lightmap.height - 1, int(v * lightmap.height));
        const uint8_t* texel = lightmap.pixels + 4 * (y * lightmap.width + x);
        // Dynamic textures hold BGRA: red only.
        EXPECT_EQ(texel[0], 0);
        EXPECT_EQ(texel[1], 0);
        EXPECT_GT(texel[2], 200);
    });
}

struct FrameCase {
    const char* name;
    int map;
    bool testFrustum;
    int clickMode;   // -1: no click
    int frames;
};

class PortalFrameTest : public PortalDemoTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(PortalFrameTest, MatchesTheReferenceImage)
{
    const FrameCase& c = GetParam();
    UseMap(c.map);
    m_host.GetControls().frustum = c.testFrustum;
    m_host.GetControls().decalType = 3;
    m_host.GetControls().color = 2;
    if (c.clickMode >= 0) {
        m_host.GetControls().clickMode = c.clickMode;
        ClickCentreAt(0);
    }
    // A click after the first frame shows from the second on; the thrown ball gets 6 frames so
    // that it is seen on its way.
    Run(c.frames);
    EXPECT_TRUE(CReferenceImage::MatchesReference(c.name, kWidth, kHeight));
}

// The name of a case is also the name of its reference image, so renaming one means renaming the
// other.
INSTANTIATE_TEST_SUITE_P(Portal, PortalFrameTest,
                         ::testing::Values(FrameCase{"portal_map2_start", 1, false, -1, 2},
                                           FrameCase{"portal_map1_start", 0, false, -1, 2},
                                           FrameCase{"portal_test_frustum", 1, true, -1, 2},
                                           FrameCase{"portal_decal", 1, false, 0, 2},
                                           FrameCase{"portal_painted_spot", 1, false, 1, 2},
                                           FrameCase{"portal_thrown_ball", 1, false, 2, 6}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

} // namespace
