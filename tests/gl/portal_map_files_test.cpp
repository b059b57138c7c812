// "Map 3" to "Map 5" in the portal demo: map files loaded when the choice is read, drawn
// like the built-in maps they describe, and a broken or missing file leaving the
// running map alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "DemoTest.h"
#include "demo/HeadlessHost.h"
#include "ReferenceImage.h"
#include "portal/PortalDemo.h"
#include "portal/PortalMap.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kMap1 = 0;
constexpr int kMap2 = 1;
constexpr int kMap3 = 2;
constexpr int kMap4 = 3;
constexpr int kMap5 = 4;

// The build has to define the macro as a string literal, or this does not compile.
std::string MapsDir() { return std::string(ORVANE_MAPS_DIR); }

std::string ReadText(const std::string& path)
{
    // Binary mode keeps the line endings as they are, so a copied file has the same bytes. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A map folder of its own for one test, removed at the end.
class CMapFolder {
public:
    // The process id keeps test processes running side by side apart, and the counter separates
    // several folders within one process.
    CMapFolder()
        : m_path(std::filesystem::temp_directory_path() / ("orvane-maps-" + std::to_string(getpid()) + "-" +
                                                           std::to_string(s_count++)))
    {
        std::filesystem::create_directories(m_path);
    }
    // The folder disappears with the object, so the object has to live until the last Run that
    // reads from it.
    ~CMapFolder() { std::filesystem::remove_all(m_path); }
    void Put(const std::string& name, const std::string& text) const
    {
        // The temporary stream is closed at the end of the statement, so the text is written
        // before a following Run opens the file.
        std::ofstream(m_path / name, std::ios::binary) << text;
    }
    std::string Path() const { return m_path.string(); }

private:
    static inline int s_count = 0;
    std::filesystem::path m_path;
};

class PortalMapFilesTest : public CDemoTest<CPortalDemo, kWidth, kHeight> {
protected:
    // The frame after running frames with the map choice set to choice from the start.
    std::vector<uint8_t> FrameOf(int choice, int frames = 2)
    {
        // Set before Run, so the choice already holds for the first frame. The pixels are read
        // after the run, from the last frame drawn.
        m_host.GetControls().map = choice;
        Run(frames);
        return m_gl.ReadRgba();
    }
    // The run that starts with first chosen and switches to then at frame 1.
    void Switch(int first, int then, int frames = 3)
    {
        m_host.GetControls().map = first;
        // Pump 0 exists only in the fixture's first run, so call this before any other run.
        m_host.At(0, [then](CHeadlessHost& host) { host.GetControls().map = then; });
        Run(frames);
    }
};

// Counts pixels whose red, green or blue differ and ignores alpha. The loop ends with the shorter
// buffer, so surplus pixels of a longer one are not counted.
int CountDifferent(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int different = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2])
            ++different;
    return different;
}

struct RoundTripCase {
    const char* name;
    const char* file;
    int builtIn;
};

class PortalMapFileFrameTest : public PortalMapFilesTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(PortalMapFileFrameTest, AWrittenBuiltInMapDrawsTheSamePixelsAsTheBuiltInMap)
{
    const RoundTripCase& c = GetParam();
    const std::vector<uint8_t> builtIn = FrameOf(c.builtIn);
    // The same file offered as "Map 3": no start, so the camera starts where the
    // built-in maps start.
    CMapFolder folder;
    folder.Put("map3.txt", ReadText(MapsDir() + "/" + c.file));
    m_demo.SetMapFolders({folder.Path()});
    const std::vector<uint8_t> fromFile = FrameOf(kMap3);
    EXPECT_EQ(CountDifferent(fromFile, builtIn), 0);
    EXPECT_GT(CountDifferent(fromFile, std::vector<uint8_t>(fromFile.size(), 0)), 0) << "a black frame";
}

INSTANTIATE_TEST_SUITE_P(Portal, PortalMapFileFrameTest,
                         ::testing::Values(RoundTripCase{"Map1", "map1.txt", kMap1},
                                           RoundTripCase{"Map2", "map2.txt", kMap2}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST_F(PortalMapFilesTest, MapThreeFromTheWorkingDirectoryIsTheRingWithItsMirrorHall)
{
    const std::vector<uint8_t> map1 = FrameOf(kMap1);
    const std::vector<uint8_t> map2 = FrameOf(kMap2);
    int sectors = 0;
    int portals = 0;
    m_host.At(m_host.GetFramesPumped() + 1, [&](CHeadlessHost&) {
        ASSERT_NE(m_demo.GetCurrentMap(), nullptr);
        sectors = m_demo.GetCurrentMap()->sectorCount;
        portals = m_demo.GetCurrentMap()->portalCount;
    });
    const std::vector<uint8_t> map3 = FrameOf(kMap3);
    EXPECT_EQ(sectors, 102);
    EXPECT_EQ(portals, 104);
    EXPECT_EQ(m_host.GetDebugText(), "maps/map3.txt: 102 sectors, 102 portals, 2 mirrors");
    EXPECT_GT(CountDifferent(map3, map1), kWidth * kHeight / 2);
    EXPECT_GT(CountDifferent(map3, map2), kWidth * kHeight / 2);
    EXPECT_TRUE(CReferenceImage::MatchesReference("portal_map3_start", kWidth, kHeight));
}

TEST_F(PortalMapFilesTest, TheCameraGoesToTheStartTheFileGives)
{
    // Begins on a built-in map, so the camera must be moved by the switch itself and not by the
    // start of the run.
    Switch(kMap2, kMap3);
    // start 92 3 -32  0.9438584 0 0.33035043  0 1 0 in maps/map3.txt
    const CObjectFrame& camera = m_demo.GetCamera();
    EXPECT_FLOAT_EQ(camera.position.x, 92.0f);
    EXPECT_FLOAT_EQ(camera.position.y, 3.0f);
    EXPECT_FLOAT_EQ(camera.position.z, -32.0f);
    EXPECT_NEAR(camera.axis2.x, 0.9438584f, 1e-6f);
    EXPECT_NEAR(camera.axis2.z, 0.3303504f, 1e-6f);
    EXPECT_NEAR(camera.axis1.y, 1.0f, 1e-6f);
    // The file gives only axis2 and axis1. axis0 is their cross product, axis1 x axis2: (0, 1, 0)
    // x (a, 0, b) = (b, 0, -a).
    EXPECT_NEAR(camera.axis0.x, 0.3303504f, 1e-6f);
    EXPECT_NEAR(camera.axis0.z, -0.9438584f, 1e-6f);
}

struct KeepCase {
    const char* name;
    int first;            // the map chosen at the start
    const char* map4;     // the text of map4.txt; null for no file
    bool keepsMap;        // the current map stays the first one
    int shown;            // the map choice the radio buttons show afterwards (-1: none)
    const char* debug;    // the debug line afterwards; '@' stands for the file's path, '%' for the folder's
};

class PortalMapFileKeepTest : public PortalMapFilesTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(PortalMapFileKeepTest, WhatMapFourDoesToTheRunningMap)
{
    const KeepCase& c = GetParam();
    CMapFolder folder;
    if (c.map4 != nullptr)
        folder.Put("map4.txt", c.map4);
    m_demo.SetMapFolders({folder.Path()});
    const CPortalMap* before = nullptr;
    const CPortalMap* after = nullptr;
    m_host.GetControls().map = c.first;
    m_host.At(0, [&](CHeadlessHost& host) {
        before = m_demo.GetCurrentMap();
        host.GetControls().map = kMap4;
    });
    m_host.At(2, [&](CHeadlessHost&) { after = m_demo.GetCurrentMap(); });
    Run(3);
    EXPECT_EQ(after, before);
    EXPECT_EQ(after != nullptr, c.keepsMap);
    EXPECT_EQ(m_host.GetControls().map, c.shown);
    EXPECT_EQ(m_demo.GetFault(), m_host.GetDebugText());
    std::string debug = c.debug;
    if (debug[0] == '@')
        debug.replace(0, 1, folder.Path() + "/map4.txt");
    if (debug.back() == '%')
        debug.replace(debug.size() - 1, 1, folder.Path());
    EXPECT_EQ(m_host.GetDebugText(), debug);
}

INSTANTIATE_TEST_SUITE_P(
    Portal, PortalMapFileKeepTest,
    ::testing::Values(
        KeepCase{"BrokenFileKeepsMap2", kMap2, "orvane-map 1\ntexels-per-unit 2\nvertex 0 0 nan\n", true, kMap2,
                 "@:3: vertex z is not finite"},
        KeepCase{"BrokenFileFirstShowsNoMap", kMap5, "orvane-map 2\n", false, -1,
                 "@:1: format version 2 is not supported (this program reads 1)"},
        KeepCase{"NoFileKeepsMap1", kMap1, nullptr, true, kMap1, "map4.txt: no such file in %"}),
    [](const ::testing::TestParamInfo<KeepCase>& info) { return info.param.name; });

// The choice stays the same for three frames, and an unchanged address is taken as the sign that
// the map was not loaded again.
TEST_F(PortalMapFilesTest, AMapIsLoadedOnceWhenItsChoiceIsReadNotAtEveryFrame)
{
    const CPortalMap* seen[3] = {};
    m_host.GetControls().map = kMap3;
    for (int frame = 0; frame < 3; ++frame)
        m_host.At(frame, [&, frame](CHeadlessHost&) { seen[frame] = m_demo.GetCurrentMap(); });
    Run(3);
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
}

} // namespace

namespace {

// The docs' example: two rooms 10 x 4 x 10, x and y from 0, z from 0 to 20; start 5 2 2.
std::string DocumentExample()
{
    const std::string document = ReadText(MapsDir() + "/../docs/map-format.md");
    const size_t begin = document.find("```\norvane-map 1");
    return document.substr(begin + 4, document.find("```", begin + 4) - begin - 4);
}

} // namespace

// The running map file saved again: reloaded within a few polls, the camera kept while it
// is inside the new map and sent to the file's start when not; a faulty save keeps the
// map and says why; choosing the checked map again reloads it too.
TEST_F(PortalMapFilesTest, TheRunningMapFileReloadsWhenSaved)
{
    CMapFolder folder;
    const std::string path = folder.Path() + "/map4.txt";
    folder.Put("map4.txt", ReadText(MapsDir() + "/map2.txt"));
    m_demo.SetMapFolders({folder.Path()});
    m_host.GetControls().map = kMap4;
    struct Seen {
        const CPortalMap* map = nullptr;   // only compared: the maps end with the run
        int sectors = 0;
        CVector camera{0.0f, 0.0f, 0.0f};
        std::string debug;
    };
    std::vector<Seen> seen;
    auto look = [&](CHeadlessHost& host) {
        const CPortalMap* map = m_demo.GetCurrentMap();
        seen.push_back(Seen{map, map ? map->sectorCount : 0, m_demo.GetCamera().position, host.GetDebugText()});
    };
    // Frames at 20 ms, a poll every 250 ms: a save is seen within 13 frames.
    constexpr int kSeen = 14;
    m_host.At(0, look);
    m_host.At(1, [](CHeadlessHost& host) { host.SetKey('R', true); });   // up 0.2 a frame
    m_host.At(6, [](CHeadlessHost& host) { host.SetKey('R', false); });
    m_host.At(7, [&](CHeadlessHost& host) {
        look(host);
        folder.Put("map4.txt", ReadText(MapsDir() + "/map1.txt"));
    });
    m_host.At(7 + kSeen, [&](CHeadlessHost& host) {
        look(host);
        host.SetKey('R', true);
    });
    m_host.At(7 + kSeen + 25, [&](CHeadlessHost& host) {
        host.SetKey('R', false);
        look(host);
        folder.Put("map4.txt", "orvane-map 1\ntexels-per-unit 2\nvertex 0 0 nan\n");
    });
    m_host.At(7 + 2 * kSeen + 25, [&](CHeadlessHost& host) {
        look(host);
        folder.Put("map4.txt", DocumentExample());
    });
    m_host.At(7 + 3 * kSeen + 25, [&](CHeadlessHost& host) {
        look(host);
        host.ClickMap(kMap4);
    });
    m_host.At(7 + 3 * kSeen + 27, look);
    Run(7 + 3 * kSeen + 28);
    ASSERT_EQ(seen.size(), 7u);
    // map2.txt at the demo's start; the camera moved up by about 1 inside it.
    ASSERT_NE(seen[0].map, nullptr);
    EXPECT_EQ(seen[0].map, seen[1].map);
    EXPECT_EQ(seen[0].debug, path + ": 5 sectors, 4 portals, 2 mirrors");
    EXPECT_GT(seen[1].camera.y, 2.5f);
    // map1.txt, whose first box holds the camera: reloaded, the camera where it was.
    EXPECT_NE(seen[2].map, seen[1].map);
    EXPECT_EQ(seen[2].sectors, 2);
    EXPECT_EQ(seen[2].debug, path + ": 2 sectors, 1 portals, 0 mirrors");
    EXPECT_FLOAT_EQ(seen[2].camera.y, seen[1].camera.y);
    EXPECT_FLOAT_EQ(seen[2].camera.z, seen[1].camera.z);
    // The faulty save: the same map runs, the reason shown.
    EXPECT_GT(seen[3].camera.y, 7.0f);
    EXPECT_EQ(seen[4].map, seen[3].map);
    EXPECT_EQ(seen[4].debug, path + ":3: vertex z is not finite");
    // The example, whose rooms are 4 high: the camera is outside, so it goes to the start.
    EXPECT_NE(seen[5].map, seen[4].map);
    EXPECT_EQ(seen[5].sectors, 2);
    EXPECT_FLOAT_EQ(seen[5].camera.x, 5.0f);
    EXPECT_FLOAT_EQ(seen[5].camera.y, 2.0f);
    EXPECT_FLOAT_EQ(seen[5].camera.z, 2.0f);
    // "Map 4" clicked again: loaded anew from the unchanged file.
    EXPECT_NE(seen[6].map, seen[5].map);
    EXPECT_EQ(seen[6].sectors, 2);
    EXPECT_EQ(m_host.GetControls().map, kMap4);
}

// The user's map folder comes before the data folder's; a file only the data folder has
// is still found there.
TEST_F(PortalMapFilesTest, TheUserMapFolderIsSearchedFirst)
{
    CMapFolder user;
    CMapFolder data;
    user.Put("map3.txt", ReadText(MapsDir() + "/map1.txt"));
    data.Put("map3.txt", ReadText(MapsDir() + "/map2.txt"));
    data.Put("map4.txt", ReadText(MapsDir() + "/map2.txt"));
    m_demo.SetMapFolders({user.Path(), data.Path()});
    std::string third;
    m_host.GetControls().map = kMap3;
    m_host.At(0, [&](CHeadlessHost& host) {
        third = host.GetDebugText();
        host.ClickMap(kMap4);
    });
    Run(2);
    EXPECT_EQ(third, user.Path() + "/map3.txt: 2 sectors, 1 portals, 0 mirrors");
    EXPECT_EQ(m_host.GetDebugText(), data.Path() + "/map4.txt: 5 sectors, 4 portals, 2 mirrors");
}

// A map file asked for by name (--map-file, Ctrl+O, a drop) runs with no map radio
// button checked; "Map 1" afterwards runs map 1.
TEST_F(PortalMapFilesTest, AMapFileAskedForByNameRunsWithNoRadioButtonChecked)
{
    CMapFolder folder;
    folder.Put("rooms.txt", DocumentExample());
    m_host.RequestMapFile(folder.Path() + "/rooms.txt");
    int sectors = 0;
    int shown = 0;
    bool mapOne = false;
    m_host.At(1, [&](CHeadlessHost& host) {
        sectors = m_demo.GetCurrentMap() ? m_demo.GetCurrentMap()->sectorCount : 0;
        shown = host.GetControls().map;
        host.ClickMap(kMap1);
    });
    m_host.At(2, [&](CHeadlessHost&) { mapOne = m_demo.GetCurrentMap() == m_demo.GetMap(0); });
    Run(3);
    EXPECT_EQ(sectors, 2);
    EXPECT_EQ(shown, -1);
    EXPECT_TRUE(mapOne);
}
