// Floor plans with a fault: each gives one message naming the plan's line and what is
// wrong, through the same loader call that reads map files; plans that only touch are
// accepted.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mapfile/MapDescription.h"
#include "mapfile/MapFileLoader.h"
#include "mapfile/PlanReader.h"

namespace {

const char* const kHead = "orvane-plan 1\ntexels-per-unit 1\n";   // lines 1 and 2

std::string Square(int x, int z, int side, const char* heights = "0 4")
{
    const std::string x0 = std::to_string(x), z0 = std::to_string(z);
    const std::string x1 = std::to_string(x + side), z1 = std::to_string(z + side);
    return std::string("room ") + heights + " - - -\ncorner " + x0 + " " + z0 + "\ncorner " + x1 + " " + z0 +
           "\ncorner " + x1 + " " + z1 + "\ncorner " + x0 + " " + z1 + "\n";
}

struct FaultCase {
    // Also used as the test's name suffix, so it must be unique in the list and made of letters
    // and digits.
    const char* name;
    std::string text;
    std::string error;   // the whole message
};

class PlanFaultTest : public ::testing::TestWithParam<FaultCase> {};

// The message is compared whole, so a change of wording in the reader, the compiler or the loader
// has to be repeated in the case list.
TEST_P(PlanFaultTest, GivesOneMessageAtTheLine)
{
    const FaultCase& c = GetParam();
    CMapFileLoader loader;
    CMapDescription map;
    // A value that none of the fault texts set (they use 1 or 2), so a description filled in
    // before the fault was found would show.
    map.texelsPerUnit = 7.0f;
    EXPECT_FALSE(loader.Describe("plan.txt", c.text.data(), c.text.size(), map));
    EXPECT_EQ(loader.GetError(), c.error);
    EXPECT_EQ(map.texelsPerUnit, 7.0f);   // untouched
}

std::string Corners(int count)
{
    // A convex fan of count corners round (0, 0).
    std::string text = "room 0 4 - - -\n";
    for (int k = 0; k < count; ++k) {
        // k stops at count - 1, so the full turn is not reached and the last corner doesn't repeat
        // the first.
        const double angle = 6.283185307179586 * k / count;
        // std::to_string writes fixed notation with six decimals, so a cosine or sine close to
        // zero doesn't come out with an exponent.
        text += "corner " + std::to_string(100.0 * std::cos(angle)) + " " + std::to_string(100.0 * std::sin(angle)) +
                "\n";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Plan, PlanFaultTest,
    ::testing::Values(
        FaultCase{"BowTie", std::string(kHead) + "room 0 4 - - -\ncorner 0 0\ncorner 8 8\ncorner 8 0\ncorner 0 8\n",
                  "plan.txt:6: the outline crosses itself: the wall from this corner (8, 0) meets the wall from the "
                  "corner of line 4 (0, 0)"},
        FaultCase{"CornerOnItsOwnWall",
                  std::string(kHead) + "room 0 4 - - -\ncorner 0 0\ncorner 8 0\ncorner 8 8\ncorner 4 0\ncorner 2 -4\n",
                  "plan.txt:6: the outline crosses itself: the wall from this corner (8, 8) meets the wall from the "
                  "corner of line 4 (0, 0)"},
        FaultCase{"FoldsBack", std::string(kHead) + "room 0 4 - - -\ncorner 0 0\ncorner 8 0\ncorner 4 0\ncorner 4 4\n",
                  "plan.txt:5: the outline crosses itself: the walls on either side of this corner (8, 0) run back "
                  "over each other"},
        FaultCase{"SamePlace", std::string(kHead) + "room 0 4 - - -\ncorner 0 0\ncorner 8 0\ncorner 8.001 0\ncorner 0 8\n",
                  "plan.txt:6: this corner is at the same place (8, 0) as the one before it"},
        FaultCase{"TwoCorners", std::string(kHead) + "room 0 4 - - -\ncorner 0 0\ncorner 8 0\n" + Square(20, 0, 4),
                  "plan.txt:3: a room needs at least 3 corners, this one has 2"},
        FaultCase{"CeilingAtFloor", std::string(kHead) + Square(0, 0, 8, "4 4"),
                  "plan.txt:3: the ceiling is at or below the floor (give the floor's height first)"},
        FaultCase{"CeilingBelowFloor", std::string(kHead) + Square(0, 0, 8, "4 1"),
                  "plan.txt:3: the ceiling is at or below the floor (give the floor's height first)"},
        FaultCase{"Overlap", std::string(kHead) + Square(0, 0, 8) + Square(4, 4, 8),
                  "plan.txt:8: this room overlaps the room of line 3 (rooms may share walls, not floor)"},
        FaultCase{"SameRoomTwice", std::string(kHead) + Square(0, 0, 8) + Square(0, 0, 8),
                  "plan.txt:8: this room overlaps the room of line 3 (rooms may share walls, not floor)"},
        FaultCase{"RoomInsideAnother", std::string(kHead) + Square(0, 0, 8) + Square(2, 2, 2),
                  "plan.txt:8: this room overlaps the room of line 3 (rooms may share walls, not floor)"},
        // Every corner of the inner room lies on the outer one's walls; no walls cross.
        FaultCase{"InscribedTriangle",
                  std::string(kHead) + Square(0, 0, 8) + "room 0 4 - - -\ncorner 0 0\ncorner 8 4\ncorner 0 8\n",
                  "plan.txt:8: this room overlaps the room of line 3 (rooms may share walls, not floor)"},
        FaultCase{"BeyondTheLimits", std::string(kHead) + "room 0 4 - - -\ncorner 0 0\ncorner 10001 0\ncorner 0 8\n",
                  "plan.txt:5: corner x '10001' is out of range (at most 10000 in size)"},
        FaultCase{"TooManyCorners", std::string(kHead) + Corners(65),
                  "plan.txt:68: too many corners: a room has at most 64"},
        FaultCase{"MirrorOnASharedWall",
                  std::string(kHead) + "room 0 4 - - -\ncorner 0 0\ncorner 8 0 stone mirror 64\ncorner 8 8\ncorner 0 8\n" +
                      Square(8, 4, 8),
                  "plan.txt:5: the mirror from this corner lies on a wall shared with the room of line 8 (a mirror "
                  "needs a wall of its own)"},
        FaultCase{"MirrorWithoutAlpha",
                  std::string(kHead) + "room 0 4 - - -\ncorner 0 0\ncorner 8 0 stone mirror\ncorner 0 8\n",
                  "plan.txt:5: missing mirror alpha"},
        FaultCase{"StartOutside", std::string(kHead) + "start 9 2 4  0 0 1  0 1 0\n" + Square(0, 0, 8),
                  "plan.txt:3: the start lies in no room (between its floor and ceiling)"},
        FaultCase{"StartAboveTheCeiling", std::string(kHead) + "start 4 5 4  0 0 1  0 1 0\n" + Square(0, 0, 8),
                  "plan.txt:3: the start lies in no room (between its floor and ceiling)"},
        FaultCase{"CornerBeforeRoom", std::string(kHead) + "corner 0 0\n", "plan.txt:3: a corner before any room"},
        FaultCase{"MapStatement", std::string(kHead) + "vertex 0 0 0\n", "plan.txt:3: unknown statement 'vertex'"},
        FaultCase{"NoRooms", std::string(kHead), "plan.txt:2: the plan has no rooms"},
        FaultCase{"NoTexelsPerUnit", "orvane-plan 1\n" + Square(0, 0, 8), "plan.txt:6: no texels-per-unit statement"},
        FaultCase{"WrongVersion", "orvane-plan 2\n", "plan.txt:1: format version 2 is not supported (this program "
                                                     "reads 1)"},
        // The map file limits hold for the map a plan makes: a 600-unit floor needs a
        // lightmap of 1024 x 2048 texels.
        FaultCase{"LightmapTooLarge", "orvane-plan 1\ntexels-per-unit 2\n" + Square(0, 0, 600),
                  "plan.txt:3: polygon 0 of sector 0 needs a lightmap larger than 1024 x 1024 texels (lower "
                  "texels-per-unit or split the polygon)"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// The second square meets the first only at the corner (8, 8). The third shares the wall x = 8
// with the first and z = 8 with the second, under a lower ceiling of 2. The triangle stands on the
// first square's wall z = 8 and touches the other two at (8, 8). None of them share floor area, so
// the overlap check must let them all pass.
TEST(PlanReaderTest, RoomsThatTouchAtACornerOrAlongAWallAreAccepted)
{
    const std::string text = std::string(kHead) + Square(0, 0, 8) + Square(8, 8, 8) + Square(8, 0, 8, "0 2") +
                             "room 0 4 - - -\ncorner 0 8\ncorner 8 8\ncorner 4 12\n";
    CMapFileLoader loader;
    CMapDescription map;
    EXPECT_TRUE(loader.Describe("plan.txt", text.data(), text.size(), map)) << loader.GetError();
}

// Comments, blank lines and indentation before the first statement must not hide it, and an input
// of length 0 is no plan.
TEST(PlanReaderTest, APlanIsToldFromAMapFileByItsFirstStatement)
{
    const std::string plan = "# a comment\n\n  orvane-plan 1\n";
    const std::string map = "orvane-map 1\n";
    EXPECT_TRUE(CPlanReader::IsPlan(plan.data(), plan.size()));
    EXPECT_FALSE(CPlanReader::IsPlan(map.data(), map.size()));
    EXPECT_FALSE(CPlanReader::IsPlan("", 0));
}

} // namespace
