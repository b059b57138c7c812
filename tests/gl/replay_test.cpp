/*
 * Runs the built program in a scratch folder and judges it by its exit status, its messages and
 * the files it leaves. Each test writes the recording kWalk there as walk.txt and replays it
 * through --render or --benchmark; pictures are then compared byte for byte or searched for a
 * colour. The expected messages quote line numbers and frame counts of kWalk, so a change to that
 * text has to be carried into them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "PngImage.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

namespace {

const std::string kProgram = std::string(ORVANE_BIN_DIR) + "/orvane";

// Map 2 at 160 x 120: a walk forward, a roll, and a click that throws the ball.
const std::string kWalk =
    "orvane recording 1\n"
    "demo portal-map\n"
    "view 160x120\n"
    "controls 0 0 2 1 1 1 0\n"
    "0 time 20\n"
    "5 key 87 1\n"
    "40 key 87 0\n"
    "41 key 81 1\n"
    "44 time 35\n"
    "50 key 81 0\n"
    "55 click 80 60\n"
    "90 end\n";

// The stream is a temporary, so the file is flushed and closed before the program is started; an
// existing file is replaced, which lets a test write walk.txt twice.
void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

CProgramRun Orvane(const CScratchFolder& folder, const std::vector<std::string>& arguments)
{
    return CProgramRun::Run(kProgram, arguments, folder.path);
}

TEST(Replay, GivesTheSamePngsOnEveryRunAndEveryNthFrameNumbered)
{
    CScratchFolder folder;
    Write(folder / "walk.txt", kWalk);
    // Map, size and frame count come from the recording; the run without a replay below has to
    // name them itself.
    const CProgramRun first = Orvane(folder, {"--render", "portal-map", "--replay", "walk.txt", "--output", "a.png"});
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const CProgramRun second = Orvane(folder, {"--render", "portal-map", "--replay", "walk.txt", "--output", "b.png"});
    ASSERT_EQ(second.exitStatus, 0) << second.err;
    ASSERT_FALSE(folder.Read("a.png").empty());
    // Compared with == inside EXPECT_TRUE so that a failure does not print the bytes of both
    // pictures.
    EXPECT_TRUE(folder.Read("a.png") == folder.Read("b.png")) << "two replays differ";
    // Without the recording's input the last frame is another.
    const CProgramRun still = Orvane(folder, {"--render", "portal-map", "--map", "2", "--frames", "90", "--size",
                                              "160x120", "--output", "still.png"});
    ASSERT_EQ(still.exitStatus, 0) << still.err;
    EXPECT_FALSE(folder.Read("still.png") == folder.Read("a.png"));

    const CProgramRun every = Orvane(
        folder, {"--render", "portal-map", "--replay", "walk.txt", "--every", "30", "--output", "frame.png"});
    ASSERT_EQ(every.exitStatus, 0) << every.err;
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.png", "b.png", "frame-000030.png", "frame-000060.png",
                                                        "frame-000090.png", "still.png", "walk.txt"}));
    EXPECT_TRUE(folder.Read("frame-000090.png") == folder.Read("a.png")) << "frame 90 is the last frame";
    // W (key 87) is held from frame 5 to 40, so at frame 30 the camera is still on its way.
    EXPECT_FALSE(folder.Read("frame-000030.png") == folder.Read("frame-000060.png"));
}

TEST(Replay, ChecksTheStateItEndsInAndWhatItWasRecordedWith)
{
    CScratchFolder folder;
    Write(folder / "walk.txt", kWalk + "state camera 0 0 0\n");
    const CProgramRun wrong = Orvane(folder, {"--render", "portal-map", "--replay", "walk.txt", "--output", "a.png"});
    EXPECT_EQ(wrong.exitStatus, 1);
    const std::string lead =
        "orvane: " + (folder / "walk.txt") + ": line 13: the replay ends in another state than the one recorded: ";
    // The match has to be at position 0, and the test stops without it, since the text after the
    // lead is cut out by its length.
    ASSERT_EQ(wrong.err.rfind(lead, 0), 0u) << wrong.err;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"walk.txt"});
    // The state it did reach, recorded, is accepted: every run reaches it.
    const std::string reached = wrong.err.substr(lead.size(), wrong.err.size() - lead.size() - 1);
    // 35 frames of 0.02 s are 0.7 s, so 7 units means 10 a second. The step changes to 35 ms only
    // at frame 44, after W is released at 40, and leaves the walk alone.
    EXPECT_EQ(reached.rfind("camera 7 2 11.9", 0), 0u) << "W held 35 frames of 20 ms moves 7 units";
    Write(folder / "walk.txt", kWalk + "state " + reached + "\n");
    const CProgramRun right = Orvane(folder, {"--render", "portal-map", "--replay", "walk.txt", "--output", "a.png"});
    EXPECT_EQ(right.exitStatus, 0) << right.err;

    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const std::string file = folder / "walk.txt";
    // Each row breaks one thing, and a line number in the error is that of the recorded value it
    // collides with. With --warmup 89, the 90 frames less the first and the warm-up leave 0. The
    // last two rows have no readable recording, so they name no line.
    const Case cases[] = {
        {{"--render", "decals", "--replay", "walk.txt", "--output", "x.png"},
         file + ": line 2: recorded with portal-map, not with decals"},
        {{"--benchmark", "spin-cube", "--replay", "walk.txt"},
         file + ": line 2: recorded with portal-map, not with spin-cube"},
        {{"--render", "portal-map", "--map", "1", "--replay", "walk.txt", "--output", "x.png"},
         file + ": line 4: recorded with Map 2 checked, not Map 1"},
        {{"--render", "portal-map", "--size", "622x427", "--replay", "walk.txt", "--output", "x.png"},
         file + ": line 3: recorded at 160x120, not at 622x427"},
        {{"--benchmark", "--replay", "walk.txt", "--warmup", "89"},
         file + ": line 12: its 90 frames leave none to measure after the first and 89 warm-up frames"},
        {{"--benchmark", "--replay", "none.txt"}, folder / "none.txt" + ": No such file or directory"},
        {{"--benchmark", "--replay", "/dev/null"}, "/dev/null: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const CProgramRun run = Orvane(folder, c.arguments);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, "orvane: " + c.error + "\n");
    }
    // The key line has a key code but no 1 or 0 for down or up, so its second value is missing.
    Write(folder / "bad.txt", "orvane recording 1\ndemo portal-map\nview 160x120\ncontrols 0 0 2 1 1 1 0\n5 key 87\n");
    const CProgramRun damaged = Orvane(folder, {"--benchmark", "--replay", "bad.txt"});
    EXPECT_EQ(damaged.exitStatus, 1);
    EXPECT_EQ(damaged.err, "orvane: " + (folder / "bad.txt") + ": line 5: key needs 2 values\n");
}

TEST(Replay, BenchmarkMeasuresTheRecordedFrames)
{
    CScratchFolder folder;
    Write(folder / "walk.txt", kWalk);
    const CProgramRun run = Orvane(folder, {"--benchmark", "--replay", "walk.txt", "--warmup", "9"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("view 160x120, "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(", 9 warm-up frames,"), std::string::npos) << run.out;
    // 90 recorded frames less the first and 9 of warm-up leave 80. The spaces are matched too, so
    // a change of column widths shows up here.
    EXPECT_NE(run.out.find("\nportal-map 2       80 "), std::string::npos) << run.out;
}

// Pixels of the overlay's text colour (yellow) in a PNG of the folder.
int CountTextPixels(const CScratchFolder& folder, const std::string& name)
{
    CPngImage image;
    // -1 for an unreadable picture satisfies neither the check for 0 nor the one for more than
    // 400.
    if (!image.Read(folder / name))
        return -1;
    int count = 0;
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        count += image.rgb[i] == 255 && image.rgb[i + 1] == 255 && image.rgb[i + 2] == 0;
    return count;
}

TEST(Replay, RenderDrawsTheTechniqueOverlayIntoThePngWhenAsked)
{
    CScratchFolder folder;
    Write(folder / "walk.txt", kWalk);
    for (const char* name : {"plain.png", "overlay.png"}) {
        std::vector<std::string> arguments = {"--render", "portal-map", "--replay", "walk.txt", "--output", name};
        if (std::string(name) == "overlay.png")
            arguments.push_back("--overlay");
        const CProgramRun run = Orvane(folder, arguments);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
    }
    // With no pure yellow in the scene itself, the pixels counted in the other picture are the
    // overlay's own.
    EXPECT_EQ(CountTextPixels(folder, "plain.png"), 0);
    // Eight lines of text and more: the frame line and the traversal's counters.
    EXPECT_GT(CountTextPixels(folder, "overlay.png"), 400);
}

}  // namespace
