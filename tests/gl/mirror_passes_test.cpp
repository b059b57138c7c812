// Mirror passes bounded by what the view shows: a mirror whose window covers no pixel gets
// no pass, and a frame's passes stay within its budget, spent on the largest windows.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "GridCameras.h"
#include "MirrorRooms.h"
#include "TestPortalMaps.h"
#include "geometry/Mesh.h"
#include "mapfile/MapBuilder.h"
#include "mapfile/MapDescription.h"
#include "mapfile/MapFileLoader.h"
#include "mapfile/MapFileWriter.h"
#include "portal/BuiltInMaps.h"
#include "portal/Frustum.h"
#include "portal/PortalMap.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr float kFieldOfView = 45.0f;

// A room built from the text of its map file, as the demo loads one, without its lights:
// the lit copies of lightmaps are placed in the light target as a frame's passes come,
// and their filtering moves by a step where two frames place them apart.
void LoadRoom(CPortalMap& map, const MirrorRoomPlan& plan)
{
    CMapDescription description;
    DescribeMirrorRoom(description, plan);
    description.lights.clear();
    const std::string text = CMapFileWriter().Write(description, "mirror room");
    CMapFileLoader loader;
    CMapDescription read;
    ASSERT_EQ(loader.LoadText("room", text.data(), text.size(), map, read), CMapFileLoader::Result::Loaded)
        << loader.GetError();
}

class MirrorPassesTest : public ::testing::Test {
protected:
    CGlTestContext m_gl{kWidth, kHeight};
    CMesh m_cube;
    CFrustum m_frustum;

    void SetUp() override
    {
        m_cube.BuildCube();
        m_cube.ComputePlanes();
    }

    // One frame as the demo draws it, read back.
    std::vector<uint8_t> Draw(CPortalMap& map, const CObjectFrame& camera)
    {
        map.avatar.mesh = &m_cube;
        map.avatar.frame = camera;
        map.prop.mesh = &m_cube;
        map.prop.frame = camera;
        map.prop.frame.position = camera.position.Add(camera.axis2.Scale(3.0f));
        map.prop.scale = CVector(0.5f, 0.5f, 0.5f);
        ViewFrustum(m_frustum, camera);
        m_gl.SetCamera(camera, kFieldOfView);
        CRenderer& renderer = m_gl.Active();
        renderer.Clear(0);
        renderer.BeginScene();
        map.Render(&renderer, m_frustum, -1, true);
        renderer.EndScene();
        return m_gl.ReadRgba();
    }

    // Seeded cameras inside the box [0, size] with a margin, at any yaw, tilted a little.
    static std::vector<CObjectFrame> Cameras(const CVector& size, int count, unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<CObjectFrame> cameras;
        for (int i = 0; i < count; ++i) {
            const CVector eye(1 + unit(random) * (size.x - 2), 1 + unit(random) * (size.y - 2),
                              1 + unit(random) * (size.z - 2));
            cameras.push_back(YawPitchCamera(eye, unit(random) * 360.0f, unit(random) * 50.0f - 25.0f));
        }
        return cameras;
    }
};

struct PictureCase {
    const char* name;
    int map;       // 1, 2: the built-in maps; 3: map 3's file; 10 + n: mirror room n
    int cameras;
};

class WindowsWithoutPixelsTest : public MirrorPassesTest, public ::testing::WithParamInterface<PictureCase> {};

// The frames with and without the test of the windows' pixels, and without the culling of
// the reflected sectors' polygons, are the same pixel for pixel; in the cube rooms many
// mirrors get no pass, and in the mirror rooms reflections leave polygons out.
TEST_P(WindowsWithoutPixelsTest, GetNoPassAndThePictureStaysTheSame)
{
    const PictureCase& c = GetParam();
    CPortalMap map;
    CVector size(20, 10, 20);
    std::vector<CObjectFrame> cameras;
    if (c.map == 1 || c.map == 2) {
        if (c.map == 1)
            BuildMap1(map);
        else
            BuildMap2(map);
        cameras.push_back(YawPitchCamera(CVector(7, 2, 5), 0.0f, 0.0f));
        cameras.push_back(YawPitchCamera(CVector(3, 2, 12), 30.0f, 5.0f));
        cameras.push_back(YawPitchCamera(CVector(-3, 2.5f, 20), 160.0f, 0.0f));
    } else if (c.map == 3) {
        CMapFileLoader loader;
        CMapDescription description;
        ASSERT_EQ(loader.Load(std::string(ORVANE_MAPS_DIR) + "/map3.txt", map, description),
                  CMapFileLoader::Result::Loaded);
        cameras.push_back(description.start);
        CObjectFrame turned = description.start;
        turned.Rotate(35.0f, turned.axis1);
        cameras.push_back(turned);
    } else {
        const MirrorRoomPlan plan = MirrorRoom(c.map - 10);
        LoadRoom(map, plan);
        size = plan.size;
        cameras = Cameras(size, c.cameras, 77u + unsigned(c.map));
    }
    map.mirrorPassBudget = INT_MAX;
    int withoutPixels = 0;
    long long reflected = 0;
    long long sent = 0;
    for (size_t i = 0; i < cameras.size() && i < size_t(c.cameras); ++i) {
        map.mirrorPixelTest = false;
        const std::vector<uint8_t> every = Draw(map, cameras[i]);
        const int everyPasses = map.GetTraversalStats().mirrorPasses;
        map.mirrorPixelTest = true;
        const std::vector<uint8_t> shown = Draw(map, cameras[i]);
        const CTraversalStats& stats = map.GetTraversalStats();
        withoutPixels += stats.mirrorWindowsWithoutPixels;
        EXPECT_LE(stats.mirrorPasses, everyPasses);
        EXPECT_EQ(stats.mirrorPassesLeftOut, 0);
        ASSERT_TRUE(every == shown) << "camera " << i;
        reflected += stats.reflectedPolygons;
        sent += stats.reflectedPolygonsSent;
        map.reflectionCulling = false;
        const std::vector<uint8_t> unculled = Draw(map, cameras[i]);
        map.reflectionCulling = true;
        ASSERT_TRUE(unculled == shown) << "camera " << i;
    }
    if (c.map >= 13) {
        EXPECT_GT(withoutPixels, 0);
    }
    if (c.map >= 11) {
        EXPECT_LT(sent, reflected);
    }
}

INSTANTIATE_TEST_SUITE_P(Portal, WindowsWithoutPixelsTest,
                         ::testing::Values(PictureCase{"Map1", 1, 3}, PictureCase{"Map2", 2, 3},
                                           PictureCase{"Map3", 3, 2}, PictureCase{"TwoFacingMirrors", 11, 3},
                                           PictureCase{"FourMirrorWalls", 12, 3},
                                           PictureCase{"CubeOfMirrors", 13, 3},
                                           PictureCase{"CubeOf3x3Tiles", 14, 2},
                                           PictureCase{"CubeOf4x4Tiles", 15, 1}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

// An eye close to a mirror wall, where the reflection's camera (a little off the walked
// eye) sees most differently from the volume its polygons are culled with: the frames with
// and without the culling are the same pixel for pixel.
TEST_F(MirrorPassesTest, ReflectionsSeenFromCloseToAMirrorKeepEveryPolygonTheyShow)
{
    CPortalMap map;
    const MirrorRoomPlan plan = MirrorRoom(2);
    LoadRoom(map, plan);
    map.mirrorPassBudget = INT_MAX;
    int culled = 0;
    for (const float distance : {0.004f, 0.02f, 0.1f, 0.5f}) {
        for (int yaw = 0; yaw < 360; yaw += 30) {
            const CObjectFrame camera =
                YawPitchCamera(CVector(distance, 0.5f * plan.size.y, 0.3f * plan.size.z), float(yaw), 10.0f);
            const std::vector<uint8_t> shown = Draw(map, camera);
            const CTraversalStats& stats = map.GetTraversalStats();
            culled += stats.reflectedPolygons - stats.reflectedPolygonsSent;
            map.reflectionCulling = false;
            const std::vector<uint8_t> unculled = Draw(map, camera);
            map.reflectionCulling = true;
            ASSERT_TRUE(unculled == shown) << "distance " << distance << ", yaw " << yaw;
        }
    }
    EXPECT_GT(culled, 0);
}

// Random rooms of up to 100 mirror tiles seen from random cameras with budgets small and
// large: the passes never exceed the budget, and a frame that left no mirror out is the
// unbounded frame pixel for pixel.
TEST_F(MirrorPassesTest, BudgetBoundsThePassesAndLeavesAFrameWithinItAsItIs)
{
    int framesCut = 0;
    int framesWhole = 0;
    for (const unsigned seed : {3u, 17u, 101u, 4242u}) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int room = 0; room < 3; ++room) {
            MirrorRoomPlan plan;
            plan.size = CVector(8 + 16 * unit(random), 6 + 10 * unit(random), 8 + 16 * unit(random));
            int polygons = 0;
            for (int f = 0; f < 6; ++f) {
                plan.tiles[f] = 1 + int(unit(random) * 5.0f);
                if (plan.tiles[f] > 5 || polygons + plan.tiles[f] * plan.tiles[f] > 110)
                    plan.tiles[f] = 1;
                polygons += plan.tiles[f] * plan.tiles[f];
            }
            const float share = unit(random);
            int mirrors = 0;
            plan.mirrors.assign(size_t(polygons), false);
            for (int t = 0; t < polygons && mirrors < 100; ++t)
                if (unit(random) < share)
                    plan.mirrors[size_t(t)] = (++mirrors, true);
            CPortalMap map;
            LoadRoom(map, plan);
            SCOPED_TRACE("seed " + std::to_string(seed) + " room " + std::to_string(room) + " with " +
                         std::to_string(mirrors) + " mirrors");
            for (const CObjectFrame& camera : Cameras(plan.size, 3, seed + unsigned(room))) {
                map.mirrorPassBudget = 1 + int(unit(random) * 120.0f);
                const std::vector<uint8_t> bounded = Draw(map, camera);
                const CTraversalStats& stats = map.GetTraversalStats();
                ASSERT_LE(stats.mirrorPasses, map.mirrorPassBudget);
                if (stats.mirrorPassesLeftOut > 0) {
                    ++framesCut;
                    continue;
                }
                ++framesWhole;
                map.mirrorPassBudget = INT_MAX;
                const int passes = stats.mirrorPasses;
                EXPECT_EQ(Draw(map, camera), bounded);
                EXPECT_EQ(map.GetTraversalStats().mirrorPasses, passes);
            }
        }
    }
    // Both kinds of frame were seen.
    EXPECT_GT(framesCut, 0);
    EXPECT_GT(framesWhole, 0);
}

// Left out are the mirrors whose windows show least: with a budget of one pass the mirror
// with the largest window of the view gets it.
TEST_F(MirrorPassesTest, TheLargestWindowGetsTheOnlyPass)
{
    CPortalMap map;
    LoadRoom(map, MirrorRoom(2));
    map.mirrorPassBudget = 1;
    // Near the wall x = 20 and looking at it: it fills most of the view, the walls z = 0
    // and z = 20 are seen at the sides.
    const CObjectFrame camera = YawPitchCamera(CVector(14, 5, 10), 90.0f, 0.0f);
    Draw(map, camera);
    const CTraversalStats& stats = map.GetTraversalStats();
    EXPECT_EQ(stats.mirrorPasses, 1);
    EXPECT_GT(stats.mirrorPassesLeftOut, 0);
    ASSERT_GE(stats.windowCount, 1);
    int mirrorWindows = 0;
    for (int i = 0; i < stats.windowCount; ++i) {
        if (!stats.windows[i].mirror)
            continue;
        ++mirrorWindows;
        // The wall x = 20 is the map's mirror 1 (walls in the room's face order).
        const CVector& p = stats.points[stats.windows[i].firstPoint];
        EXPECT_NEAR(p.x, 20.0f, 1e-3f);
    }
    EXPECT_EQ(mirrorWindows, 1);
}

} // namespace
