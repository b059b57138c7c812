// Maps compiled from random floor plans (tests/support/RandomPlans.h), drawn through the
// portal traversal with every polygon in a flat colour: from a camera inside each room,
// looking four ways, no pixel is left undrawn, so no wall, step or opening has a gap:
// neither with every sector drawn under the depth test nor in the traversal's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "GridCameras.h"
#include "RandomPlans.h"
#include "TestPortalMaps.h"
#include "geometry/Mesh.h"
#include "geometry/Polygon.h"
#include "mapfile/MapBuilder.h"
#include "mapfile/PlanCompiler.h"
#include "mapfile/PlanReader.h"
#include "portal/Frustum.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"

namespace {

constexpr int kSize = 96;
constexpr int kPlansPerSeed = 40;
const unsigned kSeeds[] = {7u, 2027u, 31337u, 4711u};
const CColor kDrawn(200, 180, 160);
// A camera keeps this far (units) from every plane of its sector, beyond the near plane.
constexpr float kClearance = 0.3f;
// Moves the eye off the plan's grid: an eye in the plane of a wall or floor (a middle of
// grid cells lies in many) sees it edge on, where the rasteriser may give a pixel
// centred on its line to neither side.
const CVector kOffGrid(0.0193f, 0.0131f, 0.0217f);

// The middle of a sector's first floor polygon (a floor may be several), raised half way
// to its ceiling and moved off the grid, when it lies clear of every plane of the sector.
bool EyeInSector(const CPortalMap& map, int s, CVector& eye)
{
    const CSector& sector = *map.GetSector(s);
    const CPolygon& floor = sector.polygons[0];
    CVector sum(0, 0, 0);
    for (int k = 0; k < floor.cornerCount; ++k)
        sum = sum.Add(map.vertices[floor.vertexIndices[k]].position);
    eye = sum.Scale(1.0f / float(floor.cornerCount));
    float low = eye.y, high = eye.y;
    for (int i = 0; i < sector.polygonCount; ++i)
        for (int k = 0; k < sector.polygons[i].cornerCount; ++k) {
            low = std::min(low, map.vertices[sector.polygons[i].vertexIndices[k]].position.y);
            high = std::max(high, map.vertices[sector.polygons[i].vertexIndices[k]].position.y);
        }
    eye.y = 0.5f * (low + high);
    eye = eye.Add(kOffGrid);
    for (int i = 0; i < sector.polygonCount; ++i) {
        const CPolygon& polygon = sector.polygons[i];
        if (eye.Subtract(map.vertices[polygon.vertexIndices[0]].position).Dot(polygon.normal) < kClearance)
            return false;
    }
    return true;
}

class PlanCoverageTest : public ::testing::TestWithParam<unsigned> {
protected:
    CGlTestContext m_gl{kSize, kSize};
    CMesh m_nothing;
    CFrustum m_frustum;

    // Pixels the traversal's frame leaves at the clear colour.
    int Undrawn(CPortalMap& map, const CObjectFrame& camera)
    {
        map.avatar.frame = camera;
        map.prop.frame = camera;
        ViewFrustum(m_frustum, camera, false);
        m_gl.Renderer().Clear(0);
        m_gl.SetCamera(camera, 90.0f);
        m_gl.Renderer().BeginScene();
        map.Render(&m_gl.Renderer(), m_frustum, -1, true);
        m_gl.Renderer().EndScene();
        return Black(m_gl.ReadRgba());
    }

    // The same with every sector drawn under the depth test alone: gaps in the map itself.
    int UndrawnWithoutPortals(CPortalMap& map, const CObjectFrame& camera)
    {
        m_gl.Renderer().Clear(0);
        m_gl.SetCamera(camera, 90.0f);
        m_gl.Renderer().BeginScene();
        for (int s = 0; s < map.sectorCount; ++s)
            map.GetSector(s)->Draw(map.vertices, &m_gl.Renderer(), &map.lights);
        m_gl.Renderer().EndScene();
        return Black(m_gl.ReadRgba());
    }

    static int Black(const std::vector<uint8_t>& rgba)
    {
        int black = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            black += rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0;
        return black;
    }

    // The map of a plan's text, every polygon in one flat colour.
    void Build(const std::string& text, CPortalMap& map, std::vector<int>& sectorRooms, size_t& roomCount)
    {
        CPlanReader reader("plan.txt");
        CPlanDescription plan;
        ASSERT_TRUE(reader.Read(text.data(), text.size(), plan)) << reader.GetError();
        CPlanCompiler compiler("plan.txt");
        CMapDescription description;
        ASSERT_TRUE(compiler.Compile(plan, description)) << compiler.GetError();
        sectorRooms = compiler.GetSectorRooms();
        roomCount = plan.rooms.size();
        BuildPortalMap(map, description);
        map.avatar.mesh = &m_nothing;
        map.prop.mesh = &m_nothing;
        for (int s = 0; s < map.sectorCount; ++s)
            for (int i = 0; i < map.GetSector(s)->polygonCount; ++i) {
                CPolygon& polygon = *map.GetSector(s)->GetPolygon(i);
                polygon.color = kDrawn;
                polygon.texture = nullptr;
                polygon.lightmapIndex = -1;
            }
    }
};

TEST_P(PlanCoverageTest, NoPixelIsLeftUndrawnFromInsideAnyRoom)
{
    ASSERT_TRUE(m_gl.HasContext());
    std::mt19937 random(GetParam());
    int views = 0;
    for (int p = 0; p < kPlansPerSeed; ++p) {
        const std::string text = RandomPlanText(random, std::uniform_int_distribution<int>(3, 6)(random));
        SCOPED_TRACE(text);
        CPortalMap map;
        std::vector<int> sectorRooms;
        size_t roomCount = 0;
        Build(text, map, sectorRooms, roomCount);
        // One camera in the first sector of each room that has room for it.
        std::vector<bool> seen(roomCount, false);
        for (int s = 0; s < map.sectorCount; ++s) {
            const size_t room = size_t(sectorRooms[size_t(s)]);
            CVector eye;
            if (seen[room] || !EyeInSector(map, s, eye))
                continue;
            seen[room] = true;
            const float tilt = std::uniform_real_distribution<float>(-20.0f, 20.0f)(random);
            for (int yaw = 0; yaw < 360; yaw += 90) {
                const float turn = float(yaw) + std::uniform_real_distribution<float>(0.0f, 90.0f)(random);
                const CObjectFrame camera = YawPitchCamera(eye, turn, tilt);
                EXPECT_EQ(UndrawnWithoutPortals(map, camera), 0)
                    << "room " << room << " eye " << eye.x << ", " << eye.y << ", " << eye.z << " yaw " << turn
                    << " pitch " << tilt;
                EXPECT_EQ(Undrawn(map, camera), 0)
                    << "room " << room << " eye " << eye.x << ", " << eye.y << ", " << eye.z << " yaw " << turn
                    << " pitch " << tilt;
                ++views;
            }
        }
    }
    RecordProperty("views", views);
}

// The shipped gallery, its hall between two mirrors among the rooms: from inside every
// room, looking round, every pixel is drawn (through the mirrors too).
TEST_F(PlanCoverageTest, NoPixelIsLeftUndrawnInTheGallery)
{
    ASSERT_TRUE(m_gl.HasContext());
    std::ifstream in(std::string(ORVANE_MAPS_DIR) + "/map4.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CPortalMap map;
    std::vector<int> sectorRooms;
    size_t roomCount = 0;
    Build(text, map, sectorRooms, roomCount);
    std::vector<bool> seen(roomCount, false);
    for (int s = 0; s < map.sectorCount; ++s) {
        CVector eye;
        if (!EyeInSector(map, s, eye))
            continue;
        seen[size_t(sectorRooms[size_t(s)])] = true;
        for (int yaw = 10; yaw < 360; yaw += 45)
            EXPECT_EQ(Undrawn(map, YawPitchCamera(eye, float(yaw), 5.0f)), 0) << "sector " << s << " yaw " << yaw;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), long(roomCount));
}

INSTANTIATE_TEST_SUITE_P(Plan, PlanCoverageTest, ::testing::ValuesIn(kSeeds));

// Found by the test above with seed 2027: one room, split into a small triangle and the
// rest; from this eye, at this exact yaw, a corner of the opening into the triangle lies
// just behind a plane of the view, kept by the clip's tolerance, and the short edge from
// it to the next corner crosses that plane before it. The opening, at the right edge of
// the view, must still be looked through (a degree either way it never was in doubt).
TEST_F(PlanCoverageTest, TheTraversalKeepsAnOpeningAtTheEdgeOfTheView)
{
    ASSERT_TRUE(m_gl.HasContext());
    CPortalMap map;
    std::vector<int> sectorRooms;
    size_t roomCount = 0;
    Build("orvane-plan 1\ntexels-per-unit 1\nroom 2.5 4.5 - - -\ncorner 5.25 4.25\ncorner 5.5 4.25\n"
          "corner 5.75 5.5\ncorner 7.25 6.5\ncorner 7 5\ncorner 6.5 4\ncorner 5.5 4\n",
          map, sectorRooms, roomCount);
    const CObjectFrame camera = YawPitchCamera(CVector(6.25f, 3.5f, 4.875f), 273.6571044921875f, -9.6778764724731445f);
    EXPECT_EQ(UndrawnWithoutPortals(map, camera), 0);
    EXPECT_EQ(Undrawn(map, camera), 0);
}

} // namespace
