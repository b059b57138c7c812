// Thousands of random floor plans (tests/support/RandomPlans.h), several seeds: every
// compiled map passes every rule of the map file loader, also when written out and read
// back as a map file; two rooms are joined by a portal exactly where their walls meet
// over a stretch with overlapping height ranges, and a room's own sectors are joined;
// the floors of every room's sectors cover its area, exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RandomPlans.h"
#include "mapfile/MapFileLoader.h"
#include "mapfile/MapFileWriter.h"
#include "mapfile/PlanCompiler.h"
#include "mapfile/PlanOutline.h"
#include "mapfile/PlanReader.h"

namespace {

constexpr int kPlansPerSeed = 600;
const unsigned kSeeds[] = {1u, 27u, 4242u, 90001u};

using Room = CPlanDescription::Room;

// Whether walls of a and b overlap along a stretch of positive length (on one line).
bool WallsMeet(const Room& a, const Room& b)
{
    for (size_t i = 0; i < a.corners.size(); ++i) {
        const CPlanPoint& p = a.corners[i].point;
        const CPlanPoint& q = a.corners[(i + 1) % a.corners.size()].point;
        for (size_t j = 0; j < b.corners.size(); ++j) {
            const CPlanPoint& r = b.corners[j].point;
            const CPlanPoint& s = b.corners[(j + 1) % b.corners.size()].point;
            if (Orientation(p, q, r) != 0 || Orientation(p, q, s) != 0)
                continue;
            const int64_t dx = q.x - p.x, dz = q.z - p.z;
            auto along = [&](const CPlanPoint& t) { return dx * (t.x - p.x) + dz * (t.z - p.z); };
            const int64_t low = std::max<int64_t>(0, std::min(along(r), along(s)));
            const int64_t high = std::min(dx * dx + dz * dz, std::max(along(r), along(s)));
            if (low < high)
                return true;
        }
    }
    return false;
}

int Find(std::vector<int>& parent, int i)
{
    while (parent[size_t(i)] != i)
        i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

// Twice the area (in the plan's steps squared) that the floors of a room's sectors
// cover: the floor polygons (level, wound counter-clockwise seen from above) of every
// sector, their edges that cancel between neighbours taken out, the rest summed with
// the shoelace formula. The edges left lie on the plan's grid, so the sum is exact.
double TwiceFloorArea(const CMapDescription& map, const std::vector<int>& sectorRooms, size_t room)
{
    std::map<std::pair<int, int>, int> edges;
    for (size_t s = 0; s < map.sectors.size(); ++s) {
        if (size_t(sectorRooms[s]) != room)
            continue;
        for (const CMapDescription::Polygon& polygon : map.sectors[s].polygons) {
            const size_t n = polygon.corners.size();
            double turn = 0.0;
            bool level = true;
            for (size_t k = 0; k < n; ++k) {
                const CVector& a = map.vertices[size_t(polygon.corners[k].vertex)];
                const CVector& b = map.vertices[size_t(polygon.corners[(k + 1) % n].vertex)];
                level = level && a.y == b.y;
                turn += double(a.x) * double(b.z) - double(b.x) * double(a.z);
            }
            if (!level || turn <= 0.0)
                continue;
            for (size_t k = 0; k < n; ++k) {
                const int a = polygon.corners[k].vertex, b = polygon.corners[(k + 1) % n].vertex;
                const auto reverse = edges.find({b, a});
                if (reverse == edges.end())
                    ++edges[{a, b}];
                else if (--reverse->second == 0)
                    edges.erase(reverse);
            }
        }
    }
    double sum = 0.0;
    for (const auto& edge : edges) {
        const CVector& a = map.vertices[size_t(edge.first.first)];
        const CVector& b = map.vertices[size_t(edge.first.second)];
        sum += edge.second * ((double(a.x) * 64.0) * (double(b.z) * 64.0) - (double(b.x) * 64.0) * (double(a.z) * 64.0));
    }
    return sum;
}

class PlanPropertyTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(PlanPropertyTest, CompiledMapsKeepTheRulesTheConnectionsAndTheAreas)
{
    std::mt19937 random(GetParam());
    int rooms = 0, sectors = 0, joins = 0;
    for (int p = 0; p < kPlansPerSeed; ++p) {
        const std::string text = RandomPlanText(random, std::uniform_int_distribution<int>(2, 7)(random));
        SCOPED_TRACE(text);
        CPlanReader reader("random.txt");
        CPlanDescription plan;
        ASSERT_TRUE(reader.Read(text.data(), text.size(), plan)) << reader.GetError();
        CPlanCompiler compiler("random.txt");
        CMapDescription map;
        ASSERT_TRUE(compiler.Compile(plan, map)) << compiler.GetError();
        const std::vector<int>& sectorRooms = compiler.GetSectorRooms();

        CMapFileLoader loader;
        CMapDescription checked;
        ASSERT_TRUE(loader.Describe("random.txt", text.data(), text.size(), checked)) << loader.GetError();
        const std::string written = CMapFileWriter().Write(map, "random plan");
        ASSERT_TRUE(loader.Describe("written.txt", written.data(), written.size(), checked)) << loader.GetError();

        // Rooms joined by the map's portals, and each room's sectors joined among themselves.
        const size_t n = plan.rooms.size();
        std::set<std::pair<int, int>> joined;
        std::vector<int> parent(map.sectors.size());
        std::iota(parent.begin(), parent.end(), 0);
        for (const CMapDescription::Portal& portal : map.portals) {
            ASSERT_FALSE(portal.mirror);
            const int a = sectorRooms[size_t(portal.frontSector)];
            const int b = sectorRooms[size_t(portal.backSector)];
            if (a != b)
                joined.insert({std::min(a, b), std::max(a, b)});
            else
                parent[size_t(Find(parent, portal.frontSector))] = Find(parent, portal.backSector);
        }
        std::set<std::pair<int, int>> expected;
        for (size_t a = 0; a < n; ++a)
            for (size_t b = a + 1; b < n; ++b) {
                const Room& ra = plan.rooms[a];
                const Room& rb = plan.rooms[b];
                if (std::max(ra.floor, rb.floor) < std::min(ra.ceiling, rb.ceiling) && WallsMeet(ra, rb))
                    expected.insert({int(a), int(b)});
            }
        EXPECT_EQ(joined, expected);
        std::vector<int> roomRoot(n, -1);
        for (size_t s = 0; s < map.sectors.size(); ++s) {
            const size_t r = size_t(sectorRooms[s]);
            const int root = Find(parent, int(s));
            if (roomRoot[r] == -1)
                roomRoot[r] = root;
            EXPECT_EQ(root, roomRoot[r]) << "room " << r << " falls apart";
        }
        for (size_t r = 0; r < n; ++r) {
            std::vector<CPlanPoint> outline;
            for (const CPlanDescription::Corner& c : plan.rooms[r].corners)
                outline.push_back(c.point);
            const int64_t twice = CPlanOutline(outline).TwiceArea();
            EXPECT_EQ(TwiceFloorArea(map, sectorRooms, r), double(twice < 0 ? -twice : twice)) << "room " << r;
        }
        rooms += int(n);
        sectors += int(map.sectors.size());
        joins += int(joined.size());
    }
    RecordProperty("rooms", rooms);
    RecordProperty("sectors", sectors);
    RecordProperty("joins between rooms", joins);
}

INSTANTIATE_TEST_SUITE_P(Plan, PlanPropertyTest, ::testing::ValuesIn(kSeeds));

} // namespace
