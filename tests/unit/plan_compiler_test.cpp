// Floor plans compiled to maps: the convex split of known outlines, walls shared in part,
// steps between rooms, texture coordinates that run on along a wall, and the example of
// docs/plan-format.md, each map accepted by the map file loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "mapfile/ConvexPartition.h"
#include "mapfile/MapDescription.h"
#include "mapfile/MapFileLoader.h"
#include "mapfile/PlanCompiler.h"
#include "mapfile/PlanReader.h"

namespace {

using Role = CMapDescription::Role;
using Outline = std::vector<CPlanPoint>;
using PointSet = std::set<std::pair<int64_t, int64_t>>;

struct PartitionCase {
    const char* name;
    Outline outline;
    std::set<PointSet> pieces;   // each piece's corners, outline corners on its edges included
};

class ConvexPartitionTest : public ::testing::TestWithParam<PartitionCase> {};

TEST_P(ConvexPartitionTest, SplitsIntoTheseConvexPieces)
{
    const PartitionCase& c = GetParam();
    std::vector<std::vector<int>> pieces;
    ASSERT_TRUE(CConvexPartition::Split(c.outline, pieces));
    std::set<PointSet> found;
    for (const std::vector<int>& piece : pieces) {
        PointSet points;
        const size_t n = piece.size();
        for (size_t k = 0; k < n; ++k) {
            const CPlanPoint& a = c.outline[static_cast<size_t>(piece[k])];
            const CPlanPoint& b = c.outline[static_cast<size_t>(piece[(k + 1) % n])];
            const CPlanPoint& d = c.outline[static_cast<size_t>(piece[(k + 2) % n])];
            EXPECT_GE(Orientation(a, b, d), 0) << "piece not convex at (" << b.x << ", " << b.z << ")";
            points.insert({a.x, a.z});
        }
        found.insert(points);
    }
    EXPECT_EQ(found, c.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Plan, ConvexPartitionTest,
    ::testing::Values(
        PartitionCase{"Square", {{0, 0}, {8, 0}, {8, 8}, {0, 8}}, {{{0, 0}, {8, 0}, {8, 8}, {0, 8}}}},
        // A corner on a straight edge stays on the piece's edge.
        PartitionCase{"CornerOnAnEdge", {{0, 0}, {4, 0}, {8, 0}, {8, 8}, {0, 8}},
                      {{{0, 0}, {4, 0}, {8, 0}, {8, 8}, {0, 8}}}},
        // Two pieces, the fewest: the diagonal from the reflex corner to the far corner.
        PartitionCase{"L",
                      {{0, 0}, {16, 0}, {16, 8}, {8, 8}, {8, 16}, {0, 16}},
                      {{{0, 0}, {16, 0}, {16, 8}, {8, 8}}, {{0, 0}, {8, 8}, {8, 16}, {0, 16}}}},
        PartitionCase{"U",
                      {{0, 0}, {24, 0}, {24, 16}, {16, 16}, {16, 8}, {8, 8}, {8, 16}, {0, 16}},
                      {{{16, 8}, {24, 0}, {24, 16}, {16, 16}},
                       {{0, 16}, {0, 0}, {8, 8}, {8, 16}},
                       {{8, 8}, {0, 0}, {24, 0}, {16, 8}}}},
        // The cross bar whole, with the four reflex corners on its edges, and two arms.
        PartitionCase{"Plus",
                      {{8, 0}, {16, 0}, {16, 8}, {24, 8}, {24, 16}, {16, 16}, {16, 24}, {8, 24}, {8, 16}, {0, 16},
                       {0, 8}, {8, 8}},
                      {{{8, 8}, {8, 0}, {16, 0}, {16, 8}},
                       {{8, 8}, {16, 8}, {24, 8}, {24, 16}, {16, 16}, {8, 16}, {0, 16}, {0, 8}},
                       {{8, 24}, {8, 16}, {16, 16}, {16, 24}}}},
        // Three teeth on a bar: four pieces for four reflex corners.
        PartitionCase{"Comb",
                      {{0, 0}, {20, 0}, {20, 8}, {16, 8}, {16, 4}, {12, 4}, {12, 8}, {8, 8}, {8, 4}, {4, 4}, {4, 8},
                       {0, 8}},
                      {{{16, 4}, {20, 0}, {20, 8}, {16, 8}},
                       {{8, 8}, {8, 4}, {12, 4}, {12, 8}},
                       {{0, 8}, {0, 0}, {4, 4}, {4, 8}},
                       {{12, 4}, {8, 4}, {4, 4}, {0, 0}, {20, 0}, {16, 4}}}}),
    [](const ::testing::TestParamInfo<PartitionCase>& info) { return info.param.name; });

// A plan's text compiled, with the room of each sector; the map also passes the loader.
struct Compiled {
    CMapDescription map;
    std::vector<int> rooms;
};

Compiled Compile(const std::string& text)
{
    Compiled out;
    CPlanReader reader("plan.txt");
    CPlanDescription plan;
    EXPECT_TRUE(reader.Read(text.data(), text.size(), plan)) << reader.GetError();
    CPlanCompiler compiler("plan.txt");
    EXPECT_TRUE(compiler.Compile(plan, out.map)) << compiler.GetError();
    out.rooms = compiler.GetSectorRooms();
    CMapFileLoader loader;
    CMapDescription checked;
    EXPECT_TRUE(loader.Describe("plan.txt", text.data(), text.size(), checked)) << loader.GetError();
    return out;
}

std::string Plan(const std::string& rooms)
{
    return "orvane-plan 1\ntexels-per-unit 1\n" + rooms;
}

// Corners of a polygon as (x, y, z) in world units.
using Corners = std::set<std::tuple<float, float, float>>;

Corners CornersOf(const CMapDescription& map, const std::vector<int>& vertices)
{
    Corners corners;
    for (int v : vertices) {
        const CVector& p = map.vertices[static_cast<size_t>(v)];
        corners.insert({p.x, p.y, p.z});
    }
    return corners;
}

Corners CornersOf(const CMapDescription& map, const CMapDescription::Polygon& polygon)
{
    std::vector<int> vertices;
    for (const CMapDescription::Corner& c : polygon.corners)
        vertices.push_back(c.vertex);
    return CornersOf(map, vertices);
}

// The polygons of a sector in the vertical plane x = x0 (walls, openings, mirrors).
std::vector<const CMapDescription::Polygon*> PolygonsAtX(const CMapDescription& map, int sector, float x0)
{
    std::vector<const CMapDescription::Polygon*> found;
    for (const CMapDescription::Polygon& polygon : map.sectors[static_cast<size_t>(sector)].polygons) {
        bool all = true;
        for (const CMapDescription::Corner& c : polygon.corners)
            all = all && map.vertices[static_cast<size_t>(c.vertex)].x == x0;
        if (all)
            found.push_back(&polygon);
    }
    return found;
}

TEST(PlanCompilerTest, AWallSharedInPartIsSplitWhereTheOtherEnds)
{
    // B's west wall x = 8 runs from z = 4 to 12, A's east wall from z = 0 to 8.
    const Compiled c = Compile(Plan("room 0 4 - - -\ncorner 0 0\ncorner 8 0\ncorner 8 8\ncorner 0 8\n"
                                    "room 0 4 - - -\ncorner 8 4\ncorner 16 4\ncorner 16 12\ncorner 8 12\n"));
    ASSERT_EQ(c.map.sectors.size(), 2u);
    ASSERT_EQ(c.map.portals.size(), 1u);
    const CMapDescription::Portal& portal = c.map.portals[0];
    EXPECT_EQ(portal.frontSector, 0);
    EXPECT_EQ(portal.backSector, 1);
    EXPECT_EQ(CornersOf(c.map, portal.corners), (Corners{{8, 0, 4}, {8, 0, 8}, {8, 4, 8}, {8, 4, 4}}));
    for (int s = 0; s < 2; ++s) {
        const std::vector<const CMapDescription::Polygon*> east = PolygonsAtX(c.map, s, 8.0f);
        ASSERT_EQ(east.size(), 2u) << "sector " << s;
        const Corners solid = s == 0 ? Corners{{8, 0, 0}, {8, 0, 4}, {8, 4, 4}, {8, 4, 0}}
                                     : Corners{{8, 0, 8}, {8, 0, 12}, {8, 4, 12}, {8, 4, 8}};
        for (const CMapDescription::Polygon* polygon : east)
            EXPECT_EQ(CornersOf(c.map, *polygon), polygon->role == Role::Opening ? CornersOf(c.map, portal.corners) : solid);
        // The floor has a corner where the shared stretch ends.
        EXPECT_EQ(c.map.sectors[static_cast<size_t>(s)].polygons[0].corners.size(), 5u);
    }
}

TEST(PlanCompilerTest, DifferentHeightsLeaveSolidStepsAboveAndBelowTheOpening)
{
    const Compiled c = Compile(Plan("room 0 6 - - -\ncorner 0 0\ncorner 8 0\ncorner 8 8\ncorner 0 8\n"
                                    "room 1 5 - - -\ncorner 8 0\ncorner 16 0\ncorner 16 8\ncorner 8 8\n"));
    ASSERT_EQ(c.map.portals.size(), 1u);
    EXPECT_EQ(CornersOf(c.map, c.map.portals[0].corners), (Corners{{8, 1, 0}, {8, 1, 8}, {8, 5, 8}, {8, 5, 0}}));
    std::multiset<std::tuple<Role, float, float>> layers;   // role, lowest and highest y
    for (const CMapDescription::Polygon* polygon : PolygonsAtX(c.map, 0, 8.0f)) {
        float low = 1e9f, high = -1e9f;
        for (const CMapDescription::Corner& corner : polygon->corners) {
            low = std::min(low, c.map.vertices[static_cast<size_t>(corner.vertex)].y);
            high = std::max(high, c.map.vertices[static_cast<size_t>(corner.vertex)].y);
        }
        layers.insert({polygon->role, low, high});
    }
    EXPECT_EQ(layers, (std::multiset<std::tuple<Role, float, float>>{
                          {Role::Wall, 0, 1}, {Role::Opening, 1, 5}, {Role::Wall, 5, 6}}));
    ASSERT_EQ(PolygonsAtX(c.map, 1, 8.0f).size(), 1u);
    EXPECT_EQ(PolygonsAtX(c.map, 1, 8.0f)[0]->role, Role::Opening);
    // The high room's south wall has corners at the step's heights where it meets x = 8,
    // so that it meets the step's polygons edge to edge.
    Corners atEdge;
    for (const CMapDescription::Polygon& polygon : c.map.sectors[0].polygons) {
        const Corners corners = CornersOf(c.map, polygon);
        if (std::all_of(corners.begin(), corners.end(), [](const auto& p) { return std::get<2>(p) == 0.0f; }) &&
            std::get<1>(*corners.rbegin()) != std::get<1>(*corners.begin()))
            for (const auto& corner : corners)
                if (std::get<0>(corner) == 8.0f)
                    atEdge.insert(corner);
    }
    EXPECT_EQ(atEdge, (Corners{{8, 0, 0}, {8, 1, 0}, {8, 5, 0}, {8, 6, 0}}));
}

TEST(PlanCompilerTest, RoomsWhoseHeightsDoNotOverlapStayApart)
{
    const Compiled c = Compile(Plan("room 0 2 - - -\ncorner 0 0\ncorner 8 0\ncorner 8 8\ncorner 0 8\n"
                                    "room 2 6 - - -\ncorner 8 0\ncorner 16 0\ncorner 16 8\ncorner 8 8\n"));
    EXPECT_TRUE(c.map.portals.empty());
}

TEST(PlanCompilerTest, TextureCoordinatesRunOnAlongAWallAcrossRooms)
{
    // Both rooms' south walls lie on the line z = x / 2; u is the distance along it / 4.
    const Compiled c = Compile(Plan("room 0 4 a b c\ncorner 0 0\ncorner 8 4\ncorner 8 12\ncorner 0 12\n"
                                    "room 0 4 a b c\ncorner 8 4\ncorner 16 8\ncorner 16 16\ncorner 8 16\n"));
    ASSERT_EQ(c.map.sectors.size(), 2u);
    int checked = 0;
    std::set<float> uAtSharedCorner;
    for (const CMapDescription::Sector& sector : c.map.sectors)
        for (const CMapDescription::Polygon& polygon : sector.polygons) {
            bool onLine = true;
            for (const CMapDescription::Corner& corner : polygon.corners) {
                const CVector& p = c.map.vertices[static_cast<size_t>(corner.vertex)];
                onLine = onLine && p.z * 2.0f == p.x;
            }
            if (!onLine || polygon.role != Role::Wall)
                continue;
            for (const CMapDescription::Corner& corner : polygon.corners) {
                const CVector& p = c.map.vertices[static_cast<size_t>(corner.vertex)];
                EXPECT_NEAR(corner.u, (2.0f * p.x + p.z) / (std::sqrt(5.0f) * 4.0f), 1e-5f);
                EXPECT_EQ(corner.v, p.y / 4.0f);
                if (p.x == 8.0f)
                    uAtSharedCorner.insert(corner.u);
                ++checked;
            }
        }
    EXPECT_EQ(checked, 8);
    EXPECT_EQ(uAtSharedCorner.size(), 1u);   // the same value, bit for bit, in both rooms
}

TEST(PlanCompilerTest, TheExampleOfThePlanFormatMakesTheMapItDescribes)
{
    std::ifstream in(std::string(ORVANE_FIXTURES_DIR) + "/../../docs/plan-format.md");
    const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t begin = doc.find("```\norvane-plan 1");
    ASSERT_NE(begin, std::string::npos);
    const size_t end = doc.find("```", begin + 3);
    const Compiled c = Compile(doc.substr(begin + 4, end - begin - 4));
    EXPECT_EQ(c.rooms, (std::vector<int>{0, 0, 1, 2}));
    int portals = 0, mirrors = 0;
    for (const CMapDescription::Portal& portal : c.map.portals) {
        portals += !portal.mirror;
        mirrors += portal.mirror;
        if (portal.mirror) {
            const CMapDescription::Polygon& surface =
                c.map.sectors[static_cast<size_t>(portal.frontSector)].polygons[static_cast<size_t>(portal.surfacePolygon)];
            EXPECT_EQ(surface.role, Role::MirrorSurface);
            EXPECT_EQ(surface.alpha, 64);
            EXPECT_EQ(surface.texture, "ground1");
            EXPECT_EQ(CornersOf(c.map, surface), (Corners{{0, 0, 0}, {0, 6, 0}, {0, 6, 16}, {0, 0, 16}}));
        }
    }
    EXPECT_EQ(portals, 3);
    EXPECT_EQ(mirrors, 1);
}

// The shipped gallery: a hall (1 sector), an L (2), three steps (1 each), a U (3), a
// corridor (1) and a ring of four rooms (1 each); two mirrors in the hall.
TEST(PlanCompilerTest, TheShippedGalleryMakesItsRooms)
{
    std::ifstream in(std::string(ORVANE_MAPS_DIR) + "/map4.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Compiled c = Compile(text);
    EXPECT_EQ(c.rooms, (std::vector<int>{0, 1, 1, 2, 3, 4, 5, 5, 5, 6, 7, 8, 9, 10}));
    int mirrors = 0;
    for (const CMapDescription::Portal& portal : c.map.portals)
        mirrors += portal.mirror;
    EXPECT_EQ(mirrors, 2);
    EXPECT_EQ(c.map.portals.size(), 16u);
}

} // namespace
