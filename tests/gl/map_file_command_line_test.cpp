// Map files from the command line: --check-map, --map-file, and the offscreen runs that
// fail loudly (message, status 1, no file written) when their map is missing or broken.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "ScratchFolder.h"

namespace {

const std::string kProgram = std::string(ORVANE_BIN_DIR) + "/orvane";
const std::string kMaps = ORVANE_MAPS_DIR;
const char* const kBroken = "orvane-map 1\ntexels-per-unit 2\nvertex 0 0 nan\n";

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Runs without a display and with a user map folder that does not exist, so that only
// the data folder's maps count.
CProgramRun RunIn(const std::string& folder, const std::vector<std::string>& arguments)
{
    return CProgramRun::Run(kProgram, arguments, folder, {"XDG_DATA_HOME=" + folder + "/no-user-data"},
                            {"DISPLAY", "ORVANE_DATA"});
}

TEST(MapFileCommandLine, CheckMapPrintsTheCountsOfValidFilesAndTheFaultsOfOthers)
{
    CScratchFolder folder;
    Write(folder / "broken.txt", kBroken);
    Write(folder / "ring.txt", "orvane-map 1\r\n");
    const CProgramRun valid =
        RunIn(folder.path, {"--check-map", kMaps + "/map1.txt", kMaps + "/map2.txt", kMaps + "/map3.txt"});
    EXPECT_EQ(valid.exitStatus, 0) << valid.err;
    EXPECT_EQ(valid.out, kMaps + "/map1.txt: 2 sectors, 1 portals, 0 mirrors\n" + kMaps +
                             "/map2.txt: 5 sectors, 4 portals, 2 mirrors\n" + kMaps +
                             "/map3.txt: 102 sectors, 102 portals, 2 mirrors\n");
    EXPECT_EQ(valid.err, "");

    const CProgramRun mixed = RunIn(folder.path, {"--check-map", "broken.txt", kMaps + "/map1.txt", "none.txt"});
    EXPECT_EQ(mixed.exitStatus, 1);
    EXPECT_EQ(mixed.out, kMaps + "/map1.txt: 2 sectors, 1 portals, 0 mirrors\n");
    EXPECT_EQ(mixed.err, "orvane: broken.txt:3: vertex z is not finite\norvane: none.txt: no such file\n");

    const CProgramRun one = RunIn(folder.path, {"--check-map", "broken.txt"});
    EXPECT_EQ(one.exitStatus, 1);
    EXPECT_EQ(one.out, "");
}

TEST(MapFileCommandLine, WrongUsesOfTheMapOptionsGiveTheirReasonWithStatusTwo)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string reason;
    };
    const Case cases[] = {
        {{"--check-map"}, "--check-map needs FILE..."},
        {{"--check-map", "a.txt", "--map", "2"}, "--check-map takes no other options"},
        {{"--map", "3", "--map-file", "a.txt"}, "--map-file cannot go with --map"},
        {{"--map-file"}, "--map-file needs FILE"},
        {{"--map-file", "a.txt", "--map-file", "b.txt"}, "--map-file given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const CProgramRun run = CProgramRun::Run(kProgram, c.arguments, "/");
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err, "orvane: " + c.reason + "\nTry 'orvane --help' for more information.\n");
    }
}

// --render and --benchmark of the portal demo whose map is missing or broken: the reason
// on standard error, status 1, and no PNG.
TEST(MapFileCommandLine, OffscreenRunsWithAMissingOrBrokenMapFailAndWriteNothing)
{
    CScratchFolder folder;
    Write(folder / "broken.txt", kBroken);
    struct Case {
        std::vector<std::string> map;
        std::string message;
    };
    const std::string missingMap5 = "orvane: map5.txt: no such file in " + folder.path + "/no-user-data/orvane/maps or ";
    const Case cases[] = {
        {{"--map", "5"}, missingMap5},
        {{"--map-file", "none.txt"}, "orvane: " + folder.path + "/none.txt: no such file\n"},
        {{"--map-file", "broken.txt"}, "orvane: " + folder.path + "/broken.txt:3: vertex z is not finite\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map[1]);
        std::vector<std::string> render = {"--render", "portal-map", "--frames", "2", "--size", "32x24", "--output",
                                           "out.png"};
        render.insert(render.end(), c.map.begin(), c.map.end());
        const CProgramRun run = RunIn(folder.path, render);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err.compare(0, c.message.size(), c.message), 0) << run.err;
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"broken.txt"}));

        std::vector<std::string> benchmark = {"--benchmark", "portal-map", "--frames", "2", "--size", "32x24"};
        benchmark.insert(benchmark.end(), c.map.begin(), c.map.end());
        const CProgramRun measured = RunIn(folder.path, benchmark);
        EXPECT_EQ(measured.exitStatus, 1);
        EXPECT_EQ(measured.err.compare(0, c.message.size(), c.message), 0) << measured.err;
        EXPECT_EQ(measured.out.find("portal-map "), std::string::npos) << measured.out;
    }
}

// A map outside every data folder, named with --map-file, draws with the data folder's
// textures: the frame is the one "Map 3" draws from the data folder's own copy.
TEST(MapFileCommandLine, AMapFileFromAnyFolderDrawsWithTheDataFoldersTextures)
{
    CScratchFolder folder;
    std::ifstream in(kMaps + "/map3.txt", std::ios::binary);
    Write(folder / "ring.txt", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    const std::vector<std::string> render = {"--render", "portal-map", "--frames", "3", "--size", "96x72"};
    std::vector<std::string> fromFile = render;
    fromFile.insert(fromFile.end(), {"--map-file", "ring.txt", "--output", "file.png"});
    std::vector<std::string> fromData = render;
    fromData.insert(fromData.end(), {"--map", "3", "--output", "data.png"});
    const CProgramRun file = RunIn(folder.path, fromFile);
    ASSERT_EQ(file.exitStatus, 0) << file.err;
    EXPECT_EQ(file.err, "");
    const CProgramRun data = RunIn(folder.path, fromData);
    ASSERT_EQ(data.exitStatus, 0) << data.err;
    EXPECT_FALSE(folder.Read("file.png").empty());
    EXPECT_EQ(folder.Read("file.png"), folder.Read("data.png"));
    // And without textures (a data folder that lacks them) the frame differs.
    const CProgramRun bare = CProgramRun::Run(kProgram, {"--render", "portal-map", "--frames", "3", "--size", "96x72",
                                                         "--map-file", "ring.txt", "--output", "bare.png"},
                                              folder.path, {"ORVANE_DATA=" + folder.path}, {"DISPLAY"});
    ASSERT_EQ(bare.exitStatus, 0) << bare.err;
    EXPECT_NE(folder.Read("bare.png"), folder.Read("file.png"));
}

// A floor plan stands wherever a map file does: --check-map gives the counts of the map it
// makes, or the plan's fault at its line; --map-file renders the very frame of the plan
// that "Map 4" ships.
TEST(MapFileCommandLine, FloorPlansAreCheckedAndRunLikeMapFiles)
{
    CScratchFolder folder;
    std::ifstream in(kMaps + "/map4.txt", std::ios::binary);
    const std::string gallery((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Write(folder / "gallery.txt", gallery);
    Write(folder / "low.txt", "orvane-plan 1\ntexels-per-unit 1\nroom 2 2 - - -\n");
    const CProgramRun check = RunIn(folder.path, {"--check-map", "gallery.txt", "low.txt"});
    EXPECT_EQ(check.exitStatus, 1);
    EXPECT_EQ(check.out, "gallery.txt: 14 sectors, 14 portals, 2 mirrors\n");
    EXPECT_EQ(check.err, "orvane: low.txt:3: the ceiling is at or below the floor (give the floor's height first)\n");

    const std::vector<std::string> render = {"--render", "portal-map", "--frames", "3", "--size", "96x72"};
    std::vector<std::string> fromFile = render;
    fromFile.insert(fromFile.end(), {"--map-file", "gallery.txt", "--output", "file.png"});
    std::vector<std::string> fromData = render;
    fromData.insert(fromData.end(), {"--map", "4", "--output", "data.png"});
    const CProgramRun file = RunIn(folder.path, fromFile);
    ASSERT_EQ(file.exitStatus, 0) << file.err;
    const CProgramRun data = RunIn(folder.path, fromData);
    ASSERT_EQ(data.exitStatus, 0) << data.err;
    EXPECT_FALSE(folder.Read("file.png").empty());
    EXPECT_EQ(folder.Read("file.png"), folder.Read("data.png"));
}

} // namespace
