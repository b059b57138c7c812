// Map files in the running program: real clicks on "Map 3" to "Map 5", Ctrl+O and Ctrl+V
// during the portal demo, the view read back from the screen and the debug line from the
// trace.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClipboardOwner.h"
#include "Deadline.h"
#include "OrvaneSession.h"
#include "ScreenPatch.h"
#include "TraceSnapshot.h"
#include "XInput.h"

namespace {

constexpr int kDebug = 1027;
constexpr int kMap2 = 1038;
constexpr int kMap3 = 1039;
constexpr int kMap4 = 1040;
constexpr int kStop = 1019;
constexpr int kMap5 = 1041;
constexpr int kPortalMap = 1042;
constexpr int kLight1 = 1043;
constexpr int kView = 1017;
// Largest channel difference up to which two readings of a pixel are the same.
constexpr int kSameColour = 2;

namespace fs = std::filesystem;

class MapFilesGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X server (DISPLAY unset)";
    }

    // Starts the program and the portal demo with "Light 1" off (so the falling ball
    // lights nothing) and waits for the first frames.
    void StartPortalDemo()
    {
        ASSERT_TRUE(m_session.Start());
        ASSERT_TRUE(m_session.Trace(m_snapshot));
        Click(kLight1);
        Click(kPortalMap);
        ASSERT_EQ(m_snapshot.State("stopped"), "0");
        m_view = *m_snapshot.Find(kView);
    }

    void Click(int id)
    {
        ASSERT_TRUE(m_session.ClickControl(m_snapshot, id));
        ASSERT_TRUE(m_session.Trace(m_snapshot));
    }

    bool CaptureView(CScreenPatch& patch)
    {
        return patch.Capture(m_session.Server(), m_view.x, m_view.y, m_view.width, m_view.height);
    }

    // Waits until two readings of the view a trace apart are the same, and keeps it.
    bool WaitForSteadyView(CScreenPatch& steady)
    {
        return CDeadline::WaitFor([&] {
            CScreenPatch before;
            CTraceSnapshot between;
            return CaptureView(before) && m_session.Trace(between) && CaptureView(steady) &&
                   steady.CountDifferent(before, kSameColour) == 0;
        });
    }

    // The portal demo with "Map 1" as it starts, then with "Map 2" chosen: the steady
    // views of both.
    void ShowMapOneThenTwo(CScreenPatch& map1, CScreenPatch& map2)
    {
        StartPortalDemo();
        ASSERT_TRUE(WaitForSteadyView(map1));
        Click(kMap2);
        ASSERT_TRUE(CDeadline::WaitFor(
            [&] { return CaptureView(map2) && map2.CountDifferent(map1, kSameColour) > map1.Size() / 2; }));
        ASSERT_TRUE(WaitForSteadyView(map2));
    }

    std::string DebugLine()
    {
        CTraceSnapshot snapshot;
        return m_session.Trace(snapshot) ? snapshot.Find(kDebug)->text : std::string("(no trace)");
    }

    COrvaneSession m_session;
    CTraceSnapshot m_snapshot;
    CTraceSnapshot::CControl m_view;
};

TEST_F(MapFilesGuiTest, MapThreeShowsTheShippedThirdMap)
{
    CScreenPatch map1;
    CScreenPatch map2;
    ASSERT_NO_FATAL_FAILURE(ShowMapOneThenTwo(map1, map2));
    Click(kMap3);
    CScreenPatch map3;
    EXPECT_TRUE(CDeadline::WaitFor([&] {
        return CaptureView(map3) && map3.CountDifferent(map1, kSameColour) > map1.Size() / 2 &&
               map3.CountDifferent(map2, kSameColour) > map2.Size() / 2;
    }));
    EXPECT_EQ(DebugLine(), "maps/map3.txt: 102 sectors, 102 portals, 2 mirrors");
}

// A data folder of its own: the program's texture files and maps/map3.txt linked in, and a
// maps/map4.txt that is not a map (or, when not broken, map3.txt again).
class CDataFolder {
public:
    explicit CDataFolder(bool brokenMapFour = true)
        : m_path(fs::temp_directory_path() / ("orvane-data-" + std::to_string(getpid())))
    {
        fs::create_directories(m_path / "maps");
        for (const fs::directory_entry& entry : fs::directory_iterator(ORVANE_BIN_DIR))
            if (entry.path().extension() == ".bmp")
                fs::create_symlink(entry.path(), m_path / entry.path().filename());
        fs::create_symlink(fs::path(ORVANE_BIN_DIR) / "maps" / "map3.txt", m_path / "maps" / "map3.txt");
        if (brokenMapFour)
            std::ofstream(m_path / "maps" / "map4.txt") << "orvane-map 1\ntexels-per-unit 2\nvertex 0 0 x\n";
        else
            fs::create_symlink(fs::path(ORVANE_BIN_DIR) / "maps" / "map3.txt", m_path / "maps" / "map4.txt");
    }
    ~CDataFolder() { fs::remove_all(m_path); }
    std::string Path() const { return m_path.string(); }

private:
    fs::path m_path;
};

TEST_F(MapFilesGuiTest, ABrokenMapFourKeepsTheRunningMapAndSaysWhy)
{
    const CDataFolder folder;
    m_session.SetDataFolder(folder.Path());
    CScreenPatch map1;
    CScreenPatch map2;
    ASSERT_NO_FATAL_FAILURE(ShowMapOneThenTwo(map1, map2));
    Click(kMap4);
    EXPECT_TRUE(CDeadline::WaitFor([&] {
        return DebugLine() == "maps/map4.txt:3: vertex z: expected a number, found 'x'";
    })) << DebugLine();
    EXPECT_TRUE(CDeadline::WaitFor([&] {
        return m_session.ErrorOutput().find("orvane: maps/map4.txt:3: vertex z: expected a number, found 'x'\n") !=
               std::string::npos;
    })) << m_session.ErrorOutput();
    CScreenPatch after;
    ASSERT_TRUE(WaitForSteadyView(after));
    EXPECT_EQ(after.CountDifferent(map2, kSameColour), 0);
    // The program's own map 3 in the same folder still loads.
    Click(kMap3);
    EXPECT_TRUE(CDeadline::WaitFor([&] { return DebugLine() == "maps/map3.txt: 102 sectors, 102 portals, 2 mirrors"; }));
}

// "Map 5" without a file anywhere: the debug line names the folders searched, and the
// radio buttons show "Map 2", the map that still runs.
TEST_F(MapFilesGuiTest, AMissingMapSaysWhereItLookedAndTheRunningMapStaysChecked)
{
    const CDataFolder folder;
    m_session.SetDataFolder(folder.Path());
    // A user data folder without maps: the data folder's path with a name that is not there.
    const std::string user = folder.Path() + "-user";
    m_session.SetUserDataFolder(user);
    CScreenPatch map1;
    CScreenPatch map2;
    ASSERT_NO_FATAL_FAILURE(ShowMapOneThenTwo(map1, map2));
    Click(kMap5);
    const std::string expected =
        "map5.txt: no such file in " + user + "/orvane/maps or " + folder.Path() + "/maps";
    EXPECT_TRUE(CDeadline::WaitFor([&] { return DebugLine() == expected; })) << DebugLine();
    ASSERT_TRUE(m_session.Trace(m_snapshot));
    EXPECT_TRUE(m_snapshot.Find(kMap2)->checked);
    EXPECT_FALSE(m_snapshot.Find(kMap5)->checked);
    CScreenPatch after;
    ASSERT_TRUE(WaitForSteadyView(after));
    EXPECT_EQ(after.CountDifferent(map2, kSameColour), 0);
}

// Two map files read in one run started on the command line, then Stop and close: the
// program ends with status 0 (under the sanitizers too, whose leak check runs at exit).
TEST_F(MapFilesGuiTest, TwoMapFilesReadInARunThenStopAndCloseEndTheProgramCleanly)
{
    const CDataFolder folder(false);
    m_session.SetDataFolder(folder.Path());
    ASSERT_TRUE(m_session.Start({"--demo", "portal-map", "--map", "4"}));
    EXPECT_TRUE(CDeadline::WaitFor([&] { return DebugLine() == "maps/map4.txt: 102 sectors, 102 portals, 2 mirrors"; }))
        << DebugLine();
    ASSERT_TRUE(m_session.Trace(m_snapshot));
    Click(kMap3);
    EXPECT_TRUE(CDeadline::WaitFor([&] { return DebugLine() == "maps/map3.txt: 102 sectors, 102 portals, 2 mirrors"; }))
        << DebugLine();
    Click(kStop);
    EXPECT_EQ(m_snapshot.State("stopped"), "1");
    m_session.Server().SendCloseRequest(m_session.MainWindow().id);
    EXPECT_TRUE(m_session.WaitForCleanExit()) << m_session.ErrorOutput();
}

} // namespace

// A scratch folder holding copies of the shipped map 3 under the given names.
class CMapCopies {
public:
    explicit CMapCopies(std::initializer_list<const char*> names)
        : m_path(fs::temp_directory_path() / ("orvane-open-" + std::to_string(getpid())))
    {
        fs::create_directories(m_path);
        for (const char* name : names)
            fs::copy_file(fs::path(ORVANE_BIN_DIR) / "maps" / "map3.txt", m_path / name);
    }
    ~CMapCopies() { fs::remove_all(m_path); }
    std::string Path(const char* name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

constexpr const char* kChooserTitle = "Open a map file";
constexpr const char* kMapThreeCounts = ": 102 sectors, 102 portals, 2 mirrors";

// Ctrl+O opens the file chooser (in the program's folder, here its data folder); the file
// name typed into it and Enter open that map.
TEST_F(MapFilesGuiTest, ControlOOpensTheChosenMapFile)
{
    const CDataFolder folder(false);
    const std::string path = folder.Path() + "/chosen map.txt";
    fs::copy_file(fs::path(ORVANE_BIN_DIR) / "maps" / "map3.txt", path);
    m_session.SetDataFolder(folder.Path());
    ASSERT_NO_FATAL_FAILURE(StartPortalDemo());
    const CPoint rest = m_session.RestPoint();
    ASSERT_TRUE(CXInput::MoveTo(rest.x, rest.y));
    ASSERT_TRUE(CXInput::KeyDown("ctrl"));
    ASSERT_TRUE(CXInput::KeyDown("o"));
    std::vector<CXServer::CWindowInfo> choosers;
    EXPECT_TRUE(CDeadline::WaitFor([&] {
        choosers = m_session.Server().FindWindows(kChooserTitle);
        return !choosers.empty();
    }));
    ASSERT_TRUE(CXInput::KeyUp("o"));
    ASSERT_TRUE(CXInput::KeyUp("ctrl"));
    ASSERT_EQ(choosers.size(), 1u);
    const CXServer::CWindowInfo chooser = choosers.front();
    ASSERT_TRUE(CXInput::MoveTo(chooser.x + chooser.width / 2, chooser.y + chooser.height / 2));
    // The file name field holds the folder: the name goes after it.
    ASSERT_TRUE(CXInput::Key("End"));
    ASSERT_TRUE(CXInput::Type("chosen map.txt"));
    ASSERT_TRUE(CXInput::Key("Return"));
    EXPECT_TRUE(CDeadline::WaitFor([&] { return m_session.Server().FindWindows(kChooserTitle).empty(); }));
    EXPECT_TRUE(CDeadline::WaitFor([&] { return DebugLine() == path + kMapThreeCounts; })) << DebugLine();
    // The demo runs on after the chooser; Stop still stops it.
    ASSERT_TRUE(m_session.Trace(m_snapshot));
    Click(kStop);
    EXPECT_EQ(m_snapshot.State("stopped"), "1");
}

// Ctrl+V on the dialog pastes the clipboard onto the view, where a file path or a file:
// URI is taken as a dropped file (the text an X drop of a file delivers).
TEST_F(MapFilesGuiTest, APastedPathOrFileUriOpensThatMapFile)
{
    const CMapCopies copies({"plain.txt", "with space%.txt"});
    struct Case {
        std::string clipboard;
        std::string path;
    };
    const Case cases[] = {
        {copies.Path("plain.txt"), copies.Path("plain.txt")},
        {"file://" + fs::temp_directory_path().string() + "/orvane-open-" + std::to_string(getpid()) +
             "/with%20space%25.txt\r\n",
         copies.Path("with space%.txt")},
    };
    ASSERT_NO_FATAL_FAILURE(StartPortalDemo());
    for (const Case& c : cases) {
        CClipboardOwner owner(c.clipboard);
        ASSERT_TRUE(owner.IsOwner());
        const CPoint rest = m_session.RestPoint();
        ASSERT_TRUE(CXInput::MoveTo(rest.x, rest.y));
        ASSERT_TRUE(CXInput::KeyDown("ctrl"));
        ASSERT_TRUE(CXInput::KeyDown("v"));
        EXPECT_TRUE(CDeadline::WaitFor([&] {
            owner.Serve();
            return DebugLine() == c.path + kMapThreeCounts;
        })) << c.clipboard << " gave " << DebugLine();
        ASSERT_TRUE(CXInput::KeyUp("v"));
        ASSERT_TRUE(CXInput::KeyUp("ctrl"));
    }
}

// The running map's file saved anew (written beside it and renamed over it, as editors
// save): the view changes to the new map; a faulty save keeps the map that runs and the
// debug line says why.
TEST_F(MapFilesGuiTest, SavingTheRunningMapFileReloadsItAndAFaultySaveKeepsIt)
{
    const fs::path folder = fs::temp_directory_path() / ("orvane-reload-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / "edited.txt";
    const auto save = [&](const std::string& text) {
        std::ofstream(folder / "edited.tmp") << text;
        fs::rename(folder / "edited.tmp", path);
    };
    const auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const fs::path shipped = fs::path(ORVANE_BIN_DIR) / "maps";
    save(read(shipped / "map2.txt"));
    ASSERT_NO_FATAL_FAILURE(StartPortalDemo());
    CScreenPatch map1;
    ASSERT_TRUE(WaitForSteadyView(map1));
    {
        CClipboardOwner owner(path.string());
        ASSERT_TRUE(owner.IsOwner());
        const CPoint rest = m_session.RestPoint();
        ASSERT_TRUE(CXInput::MoveTo(rest.x, rest.y));
        ASSERT_TRUE(CXInput::KeyDown("ctrl"));
        ASSERT_TRUE(CXInput::KeyDown("v"));
        EXPECT_TRUE(CDeadline::WaitFor([&] {
            owner.Serve();
            return DebugLine().rfind(path.string() + ": ", 0) == 0;
        })) << DebugLine();
        ASSERT_TRUE(CXInput::KeyUp("v"));
        ASSERT_TRUE(CXInput::KeyUp("ctrl"));
    }
    CScreenPatch map2;
    ASSERT_TRUE(CDeadline::WaitFor(
        [&] { return CaptureView(map2) && map2.CountDifferent(map1, kSameColour) > map1.Size() / 2; }));
    ASSERT_TRUE(WaitForSteadyView(map2));

    // Saved as map 1: the view becomes map 1's again.
    save(read(shipped / "map1.txt"));
    CScreenPatch reloaded;
    EXPECT_TRUE(CDeadline::WaitFor([&] {
        return CaptureView(reloaded) && reloaded.CountDifferent(map2, kSameColour) > map2.Size() / 2;
    }));
    ASSERT_TRUE(WaitForSteadyView(reloaded));
    EXPECT_EQ(reloaded.CountDifferent(map1, kSameColour), 0);

    // A faulty save: the message at its line, and map 1 stays.
    save("orvane-map 1\ntexels-per-unit 2\nvertex 0 0 x\n");
    const std::string fault = path.string() + ":3: vertex z: expected a number, found 'x'";
    EXPECT_TRUE(CDeadline::WaitFor([&] { return DebugLine() == fault; })) << DebugLine();
    EXPECT_TRUE(CDeadline::WaitFor([&] {
        return m_session.ErrorOutput().find("orvane: " + fault + "\n") != std::string::npos;
    })) << m_session.ErrorOutput();
    CScreenPatch kept;
    ASSERT_TRUE(WaitForSteadyView(kept));
    EXPECT_EQ(kept.CountDifferent(map1, kSameColour), 0);
    fs::remove_all(folder);
}
