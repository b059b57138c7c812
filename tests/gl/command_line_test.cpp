/*
 * Checks the command line in two ways: by parsing argument lists straight into a CCommandLine, and
 * by running the built program and reading its exit status, its two output streams and the files
 * it leaves. Direct parsing covers accepted forms and defaults; the runs cover error messages,
 * help, rendered PNG files and compiled plans. The expected status is 0 for success, 2 for a
 * mistake in the arguments and 1 for a well-formed command that could not be carried out. Tests
 * that write files do so in a scratch folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PngImage.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"
#include "app/CommandLine.h"
#include "mapfile/MapDescription.h"
#include "mapfile/MapFileLoader.h"

namespace {

const std::string kProgram = std::string(ORVANE_BIN_DIR) + "/orvane";
// The order matters: a demo's place in this list, counted from 0, is the number the parse cases
// expect, from test-gl as 0 to portal-map as 5. The same text is compared with the error messages
// and the help.
const std::string kDemoNames = "test-gl, spin-cube, rolling-ball, click-screen, decals, portal-map";

// Parses the arguments with a program name put in front, as main receives them. The returned line
// is compared by the caller even after a failed parse, which is recorded here with its error text.
CCommandLine Parse(const std::vector<const char*>& arguments, std::string& error)
{
    std::vector<const char*> argv = {"orvane"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    CCommandLine line;
    line.frames = -7;   // Parse must reset every field
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_TRUE(line.Parse(static_cast<int>(argv.size()), argv.data(), error)) << error;
    return line;
}

// Gives an empty string when getcwd fails, for example because the path does not fit the buffer.
std::string WorkingFolder()
{
    char folder[4096];
    return getcwd(folder, sizeof(folder)) ? folder : "";
}

TEST(CommandLine, ReadsEveryOptionInBothLongFormsAndTheShortOnes)
{
    using Mode = CCommandLine::Mode;
    // Parse is called without a folder here, so relative output names are expected under the
    // test's own working folder.
    const std::string here = WorkingFolder() + "/";
    struct Case {
        std::vector<const char*> arguments;
        Mode mode;
        int demo, map, frames, width, height;
        std::string output;
    };
    // Unset values show as demo -1, map 0 and an empty output. The default frame count depends on
    // the mode: 300 for --benchmark, otherwise 60. Several rows repeat a command with its options
    // in another order or joined by "=", and must give the same fields. An output of "-" stays as
    // it is, while an absolute path gets no folder in front. After "--" the word decals is still
    // taken as the benchmark's demo.
    const Case cases[] = {
        {{}, Mode::kDialog, -1, 0, 60, 622, 427, ""},
        {{"--help"}, Mode::kHelp, -1, 0, 60, 622, 427, ""},
        {{"-h"}, Mode::kHelp, -1, 0, 60, 622, 427, ""},
        {{"--version"}, Mode::kVersion, -1, 0, 60, 622, 427, ""},
        {{"-V"}, Mode::kVersion, -1, 0, 60, 622, 427, ""},
        {{"--demo", "portal-map", "--map", "2"}, Mode::kDialog, 5, 2, 60, 622, 427, ""},
        {{"--demo=portal-map", "--map=2"}, Mode::kDialog, 5, 2, 60, 622, 427, ""},
        {{"--map", "5", "--demo", "test-gl"}, Mode::kDialog, 0, 5, 60, 622, 427, ""},
        {{"--map", "3"}, Mode::kDialog, -1, 3, 60, 622, 427, ""},
        {{"--render", "spin-cube", "--output", "x.png"}, Mode::kRender, 1, 0, 60, 622, 427, here + "x.png"},
        {{"--render=spin-cube", "--output=x.PNG"}, Mode::kRender, 1, 0, 60, 622, 427, here + "x.PNG"},
        {{"--render", "spin-cube", "--output", "/tmp/y.Png"}, Mode::kRender, 1, 0, 60, 622, 427, "/tmp/y.Png"},
        {{"--render", "spin-cube", "--output", "-"}, Mode::kRender, 1, 0, 60, 622, 427, "-"},
        {{"--output", "a/b.png", "--size", "64x32", "--frames", "5", "--render", "decals", "--map", "1"},
         Mode::kRender, 4, 1, 5, 64, 32, here + "a/b.png"},
        {{"--output=a/b.png", "--size=64x32", "--frames=5", "--render=decals", "--map=1"},
         Mode::kRender, 4, 1, 5, 64, 32, here + "a/b.png"},
        {{"--render", "click-screen", "--size", "4096x1", "--frames", "100000", "--output", "c.png"},
         Mode::kRender, 3, 0, 100000, 4096, 1, here + "c.png"},
        {{"--benchmark"}, Mode::kBenchmark, -1, 0, 300, 622, 427, ""},
        {{"--benchmark", "rolling-ball", "--frames", "10"}, Mode::kBenchmark, 2, 0, 10, 622, 427, ""},
        {{"--frames", "10", "--benchmark", "rolling-ball"}, Mode::kBenchmark, 2, 0, 10, 622, 427, ""},
        {{"--benchmark", "--size", "100x50", "--map", "2"}, Mode::kBenchmark, -1, 2, 300, 100, 50, ""},
        {{"--benchmark", "--", "decals"}, Mode::kBenchmark, 4, 0, 300, 622, 427, ""},
        {{"--compile-plan", "p.txt", "--output", "m.txt"}, Mode::kCompilePlan, -1, 0, 60, 622, 427, here + "m.txt"},
        {{"--output=-", "--compile-plan=p.txt"}, Mode::kCompilePlan, -1, 0, 60, 622, 427, "-"},
    };
    for (const Case& c : cases) {
        // Joined into one string so that a failure names the command line it came from.
        std::string trace;
        for (const char* argument : c.arguments)
            trace += std::string(argument) + " ";
        SCOPED_TRACE(trace);
        std::string error;
        const CCommandLine line = Parse(c.arguments, error);
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.demo, c.demo);
        EXPECT_EQ(line.map, c.map);
        EXPECT_EQ(line.frames, c.frames);
        EXPECT_EQ(line.width, c.width);
        EXPECT_EQ(line.height, c.height);
        EXPECT_EQ(line.output, c.output);
    }
}

TEST(CommandLine, RendererIsTheFixedOneUnlessShaderIsAsked)
{
    struct Case {
        std::vector<const char*> arguments;
        ERendererKind renderer;
    };
    // In the row with decals last, the demo name is separated from --benchmark by another option
    // and its value, and still has to be accepted.
    const Case cases[] = {
        {{}, ERendererKind::kFixed},
        {{"--renderer", "fixed"}, ERendererKind::kFixed},
        {{"--renderer=shader"}, ERendererKind::kShader},
        {{"--demo", "decals", "--renderer", "shader"}, ERendererKind::kShader},
        {{"--render", "decals", "--output", "x.png", "--renderer", "shader"}, ERendererKind::kShader},
        {{"--benchmark", "--renderer", "shader", "decals"}, ERendererKind::kShader},
        {{"--benchmark", "--renderer", "fixed"}, ERendererKind::kFixed},
    };
    for (const Case& c : cases) {
        std::string error;
        // The label takes the first argument, so the empty list needs its own branch: element 0 of
        // an empty vector must not be read.
        EXPECT_EQ(Parse(c.arguments, error).renderer, c.renderer) << (c.arguments.empty() ? "" : c.arguments[0]);
    }
}

TEST(CommandLine, FileNamesAreTakenFromTheFolderGiven)
{
    const char* argv[] = {"orvane", "--render", "test-gl", "--output", "sub/x.png"};
    CCommandLine line;
    std::string error;
    // The 5 is the number of entries in argv, program name included, and has to change with the
    // list.
    ASSERT_TRUE(line.Parse(5, argv, error, "/start/here")) << error;
    EXPECT_EQ(line.output, "/start/here/sub/x.png");
}

TEST(CommandLine, AMistakeGivesOneLineAndAPointerToHelpWithStatusTwo)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string reason;
    };
    // The expected texts fix several finer rules. In "-hx" the h is accepted and x reported, so
    // short options can share a dash. For "--bogus=3" the value is left out of the message. "-1"
    // after --map is read as its value, not as an option. "00" is refused for --warmup although 0
    // is allowed. The twenty-digit count is too large for a 64-bit integer and must be reported as
    // out of range, not wrapped into it. A name made of the ending alone, "/d/.png", is refused
    // too.
    const Case cases[] = {
        {{"--bogus"}, "unknown option: --bogus"},
        {{"--bogus=3"}, "unknown option: --bogus"},
        {{"-x"}, "unknown option: -x"},
        {{"-hx"}, "unknown option: -x"},
        {{"extra"}, "unexpected argument: extra"},
        {{"--demo"}, "--demo needs NAME"},
        {{"--render"}, "--render needs NAME"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--demo", "nope"}, "unknown demo: nope (one of " + kDemoNames + ")"},
        {{"--benchmark", "Spin-Cube"}, "unknown demo: Spin-Cube (one of " + kDemoNames + ")"},
        {{"--benchmark", "decals", "spin-cube"}, "unexpected argument: spin-cube"},
        {{"--map"}, "--map needs N"},
        {{"--map", "0"}, "--map needs a map number from 1 to 5: 0"},
        {{"--map=6"}, "--map needs a map number from 1 to 5: 6"},
        {{"--map", "-1"}, "--map needs a map number from 1 to 5: -1"},
        {{"--map", "1x"}, "--map needs a map number from 1 to 5: 1x"},
        {{"--map", "1", "--map", "2"}, "--map given twice"},
        {{"--benchmark", "--frames", "0"}, "--frames needs a whole number from 1 to 100000: 0"},
        {{"--benchmark", "--frames", "100001"}, "--frames needs a whole number from 1 to 100000: 100001"},
        {{"--benchmark", "--frames", "99999999999999999999"},
         "--frames needs a whole number from 1 to 100000: 99999999999999999999"},
        {{"--benchmark", "--size", "10"}, "--size needs WIDTHxHEIGHT, each from 1 to 4096: 10"},
        {{"--benchmark", "--size", "0x5"}, "--size needs WIDTHxHEIGHT, each from 1 to 4096: 0x5"},
        {{"--benchmark", "--size", "4097x5"}, "--size needs WIDTHxHEIGHT, each from 1 to 4096: 4097x5"},
        {{"--benchmark", "--size", "10x"}, "--size needs WIDTHxHEIGHT, each from 1 to 4096: 10x"},
        {{"--benchmark", "--warmup", "-1"}, "--warmup needs a whole number from 0 to 100000: -1"},
        {{"--benchmark", "--warmup", "00"}, "--warmup needs a whole number from 0 to 100000: 00"},
        {{"--benchmark", "--warmup", "100001"}, "--warmup needs a whole number from 0 to 100000: 100001"},
        {{"--benchmark", "--format", "JSON"}, "--format needs text, csv or json: JSON"},
        {{"--render", "decals", "--format", "csv", "--output", "a.png"}, "--format goes with --benchmark"},
        {{"--warmup", "5"}, "--warmup goes with --benchmark"},
        {{"--render", "decals", "--frame-times", "t.csv", "--output", "a.png"}, "--frame-times goes with --benchmark"},
        {{"--benchmark", "--frame-times", "-"}, "--frame-times needs a file name (standard output has the report)"},
        {{"--benchmark", "--frame-times="}, "--frame-times needs a file name (standard output has the report)"},
        {{"--render", "decals", "--every", "0", "--output", "a.png"}, "--every needs a whole number from 1 to 100000: 0"},
        {{"--render", "decals", "--every", "5", "--output", "-"}, "--every needs a file name for --output, not -"},
        {{"--benchmark", "--every", "5"}, "--every goes with --render"},
        {{"--benchmark", "--overlay"}, "--overlay goes with --render"},
        {{"--render", "decals", "--overlay=1", "--output", "a.png"}, "--overlay takes no value"},
        {{"--benchmark", "--replay", "a.txt", "--frames", "5"},
         "--frames cannot go with --replay: a replay draws the frames it recorded"},
        {{"--demo", "decals", "--replay", "a.txt"}, "--replay goes with --render or --benchmark"},
        {{"--render", "spin-cube"}, "--render needs --output FILE"},
        {{"--compile-plan"}, "--compile-plan needs PLAN"},
        {{"--compile-plan", "p.txt"}, "--compile-plan needs --output FILE"},
        {{"--compile-plan", "p.txt", "--output", "m.txt", "--map", "3"}, "--map goes with --demo or --render or --benchmark"},
        {{"--render", "spin-cube", "--output", "a.jpg"}, "--output needs a file name ending in .png, or -: /a.jpg"},
        {{"--render", "spin-cube", "--output", "/d/.png"}, "--output needs a file name ending in .png, or -: /d/.png"},
        {{"--output", "a.png"}, "--output goes with --render or --compile-plan"},
        {{"--benchmark", "--output", "a.png"}, "--output goes with --render or --compile-plan"},
        {{"--frames", "5"}, "--frames goes with --render or --benchmark"},
        {{"--demo", "test-gl", "--size", "5x5"}, "--size goes with --render or --benchmark"},
        {{"--help", "--version"}, "--version cannot go with --help"},
        {{"-h", "-V"}, "--version cannot go with --help"},
        {{"--demo", "test-gl", "--render", "spin-cube"}, "--render cannot go with --demo"},
        {{"--help", "--map", "2"}, "--help takes no other options"},
        {{"--renderer"}, "--renderer needs fixed|shader"},
        {{"--renderer", "gles"}, "--renderer needs fixed or shader: gles"},
        {{"--renderer", "Shader"}, "--renderer needs fixed or shader: Shader"},
        {{"--renderer", "fixed", "--renderer", "shader"}, "--renderer given twice"},
        {{"--benchmark", "--gl", "Window"}, "--gl needs offscreen or window: Window"},
        {{"--benchmark", "--gl"}, "--gl needs offscreen|window"},
        {{"--demo", "decals", "--gl", "offscreen"}, "--gl goes with --render or --benchmark"},
        {{"--version", "--renderer", "shader"}, "--version takes no other options"},
        {{"--version", "x"}, "unexpected argument: x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The working folder "/" shows in the messages: the relative name a.jpg is reported as
        // /a.jpg.
        const CProgramRun run = CProgramRun::Run(kProgram, c.arguments, "/");
        EXPECT_EQ(run.exitStatus, 2);
        // The whole error output is compared, so a second message for the same command would fail
        // the test.
        EXPECT_EQ(run.err, "orvane: " + c.reason + "\nTry 'orvane --help' for more information.\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput)
{
    for (const char* option : {"--help", "-h"}) {
        const CProgramRun help = CProgramRun::Run(kProgram, {option}, "/");
        EXPECT_EQ(help.exitStatus, 0);
        // Since the program prints exactly this string, the checks made on Help() below hold for
        // the printed text as well.
        EXPECT_EQ(help.out, CCommandLine::Help());
        EXPECT_EQ(help.err, "");
    }
    const std::string help = CCommandLine::Help();
    EXPECT_EQ(help.rfind("Usage:\n"
                         "  orvane [--demo NAME] [--map N] [--map-file FILE] [--renderer fixed|shader]\n"
                         "  orvane --render NAME [--map N] [--map-file FILE] [--frames N] [--size WxH]\n"
                         "         [--replay FILE] [--overlay] [--every N] --output FILE\n"
                         "         [--renderer fixed|shader] [--gl offscreen|window]\n"
                         "  orvane --benchmark [NAME] [--map N] [--map-file FILE] [--frames N]\n"
                         "         [--size WxH] [--warmup N] [--format FORMAT] [--frame-times FILE]\n"
                         "         [--replay FILE] [--renderer fixed|shader] [--gl offscreen|window]\n"
                         "  orvane --check-map FILE...\n"
                         "  orvane --compile-plan PLAN --output FILE\n"
                         "  orvane --help | --version\n",
                         0),
              0u);
    EXPECT_NE(help.find("\n  -h, --help "), std::string::npos);
    EXPECT_NE(help.find("NAME is one of:\n  " + kDemoNames + "\n"), std::string::npos);
    // Goes from one newline to the next, so end - start is a line's length without its newline:
    // for "ab\ncd\n" the lengths are 2 and 2, and the search from 6 ends the loop. At 79
    // characters a line fits an 80-column terminal.
    for (size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    for (const char* option : {"--version", "-V"}) {
        const CProgramRun version = CProgramRun::Run(kProgram, {option}, "/");
        EXPECT_EQ(version.exitStatus, 0);
        EXPECT_EQ(version.out, "orvane " ORVANE_VERSION "\n");
        EXPECT_EQ(version.err, "");
    }
}

TEST(CommandLine, RenderWritesTheSameTexturedPngOnEveryRunFromAnyFolder)
{
    CScratchFolder folder;
    // Ends with --output so that the lambda can append the file name as its value.
    const std::vector<std::string> render = {"--render", "portal-map", "--map", "2", "--frames", "30", "--size",
                                             "160x120", "--output"};
    auto run = [&](const std::string& output, const std::vector<std::string>& variables = {}) {
        std::vector<std::string> arguments = render;
        arguments.push_back(output);
        // ORVANE_DATA is named without a value in the last list, so that a setting in the tester's
        // shell does not decide where the textures come from.
        return CProgramRun::Run(kProgram, arguments, folder.path, variables, {"ORVANE_DATA"});
    };
    // Relative to the folder the program starts in, not to its data folder.
    const CProgramRun first = run("first.png");
    EXPECT_EQ(first.exitStatus, 0) << first.err;
    EXPECT_EQ(first.err, "");
    // The same command with an absolute path; the bytes must equal those of the relative one.
    const CProgramRun second = run(folder.path + "/second.png");
    EXPECT_EQ(second.exitStatus, 0) << second.err;
    const std::string bytes = folder.Read("first.png");
    // Needed before the comparison, as two empty strings would be equal as well.
    ASSERT_FALSE(bytes.empty());
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not the binary
    // contents of both files.
    EXPECT_TRUE(bytes == folder.Read("second.png")) << "the two renders differ";

    CPngImage image;
    ASSERT_TRUE(image.Read(folder.path + "/first.png"));
    EXPECT_EQ(image.width, 160);
    EXPECT_EQ(image.height, 120);
    // The textured walls give thousands of colours; without textures the frame is flat.
    EXPECT_GT(image.CountColors(), 1000u);

    // The scratch folder holds no textures, only the two renders. The run must warn and go on, not
    // fail. ORVANE_DATA is in both variable lists here, and the warning expected below shows that
    // the set value reaches the program.
    const CProgramRun bare = run("bare.png", {"ORVANE_DATA=" + folder.path});
    EXPECT_EQ(bare.exitStatus, 0);
    EXPECT_EQ(bare.err, "orvane: no texture files in ORVANE_DATA=" + folder.path +
                            "; textures are read from the working directory\n");
    CPngImage untextured;
    ASSERT_TRUE(untextured.Read(folder.path + "/bare.png"));
    // Far below the 1000 that the textured frame must exceed, so the two cases cannot be confused.
    EXPECT_LT(untextured.CountColors(), 100u);
}

TEST(CommandLine, RenderWithTheShaderRendererWritesTheFixedRenderersFrame)
{
    CScratchFolder folder;
    // The two runs differ in the renderer and the output name alone, so a difference between the
    // pictures comes from the renderer.
    auto run = [&](const char* renderer, const std::string& output) {
        return CProgramRun::Run(kProgram,
                                {"--render", "portal-map", "--map", "3", "--frames", "20", "--size", "160x120",
                                 "--renderer", renderer, "--output", output},
                                folder.path);
    };
    const CProgramRun fixed = run("fixed", "fixed.png");
    ASSERT_EQ(fixed.exitStatus, 0) << fixed.err;
    const CProgramRun shader = run("shader", "shader.png");
    ASSERT_EQ(shader.exitStatus, 0) << shader.err;
    EXPECT_EQ(shader.err, "");
    CPngImage a;
    CPngImage b;
    ASSERT_TRUE(a.Read(folder.path + "/fixed.png"));
    ASSERT_TRUE(b.Read(folder.path + "/shader.png"));
    // The loop below indexes both pictures by the size of the first, so the sizes have to agree.
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    // Rules out that two flat, untextured frames pass as equal.
    EXPECT_GT(b.CountColors(), 1000u);
    // The reference images' tolerance: at most 0.5 % of the pixels more than 8 levels off.
    size_t different = 0;
    // Three bytes make one pixel. Its largest channel difference decides, so a pixel counts once
    // however many channels are off: (10, 20, 30) against (10, 29, 30) differs by 9 and counts, a
    // difference of 8 does not.
    for (size_t i = 0; i < a.rgb.size(); i += 3) {
        int largest = 0;
        for (size_t c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(a.rgb[i + c] - b.rgb[i + c]));
        different += largest > 8 ? 1 : 0;
    }
    // 57600 bytes are 19200 pixels, and a 200th of them allows 96.
    EXPECT_LE(different, a.rgb.size() / 3 / 200);

    // It is the renderer on shaders that drew: without OpenGL 3.3 there is no frame.
    const CProgramRun old = CProgramRun::Run(
        kProgram, {"--render", "test-gl", "--frames", "1", "--size", "8x8", "--renderer", "shader", "--output", "o.png"},
        folder.path, {"MESA_GL_VERSION_OVERRIDE=3.0"});
    EXPECT_EQ(old.exitStatus, 1);
    EXPECT_EQ(old.err, "orvane: no offscreen GL context (OSMesa)\n");
}

TEST(CommandLine, RenderWritesThePngToAPipeForMinusAndAnUpperCaseName)
{
    CScratchFolder folder;
    const std::vector<std::string> render = {"--render", "spin-cube", "--frames", "3", "--size", "40x30", "--output"};
    auto run = [&](const std::string& output) {
        std::vector<std::string> arguments = render;
        arguments.push_back(output);
        return CProgramRun::Run(kProgram, arguments, folder.path);
    };
    // The upper-case ending must be accepted as .png and the file name kept as typed, since it is
    // read back under that name below.
    const CProgramRun file = run("FRAME.PNG");
    ASSERT_EQ(file.exitStatus, 0) << file.err;
    const CProgramRun piped = run("-");
    ASSERT_EQ(piped.exitStatus, 0) << piped.err;
    // Standard output carries the picture, so messages may not be mixed into it; here the error
    // stream has to be empty as well.
    EXPECT_EQ(piped.err, "");
    ASSERT_FALSE(piped.out.empty());
    EXPECT_TRUE(piped.out == folder.Read("FRAME.PNG")) << "the piped PNG differs from the file";
    // CPngImage reads from a path, so the captured bytes are saved first. Binary mode keeps them
    // unchanged.
    const std::string copy = folder.path + "/copy.png";
    FILE* stream = std::fopen(copy.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    std::fwrite(piped.out.data(), 1, piped.out.size(), stream);
    std::fclose(stream);
    CPngImage image;
    ASSERT_TRUE(image.Read(copy));
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(image.height, 30);
    // A frame with the background alone would have one colour.
    EXPECT_GT(image.CountColors(), 1u);
}

TEST(CommandLine, RenderReportsAnOutputItCannotWriteAndLeavesWhatIsThere)
{
    CScratchFolder folder;
    // The link's name ends in .png and so passes the check of the arguments, but it leads to a
    // device. The program has to refuse it without writing through the link or replacing it.
    ASSERT_EQ(symlink("/dev/full", (folder / "full.png").c_str()), 0);
    struct Case {
        std::string output;
        std::string reason;
    };
    const Case cases[] = {
        {folder / "missing/x.png", "No such file or directory"},
        {folder / "full.png", "not a regular file"},
        {folder / "folder.png", "not a regular file"},
    };
    // The table above holds just the names, so it is enough that the folder exists before the
    // first run.
    ASSERT_EQ(mkdir((folder / "folder.png").c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const CProgramRun run = CProgramRun::Run(
            kProgram, {"--render", "test-gl", "--frames", "1", "--size", "8x8", "--output", c.output}, "/");
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, "orvane: cannot write " + c.output + ": " + c.reason + "\n");
    }
    char target[64] = {};
    // The link's target, /dev/full, is 9 characters long. readlink adds no terminating zero, so
    // the buffer starts zeroed and its last byte is held back for the string comparison that
    // follows.
    EXPECT_EQ(readlink((folder / "full.png").c_str(), target, sizeof(target) - 1), 9);
    EXPECT_STREQ(target, "/dev/full");
    // Shows that the failed runs left no partly written file and did not create the folder
    // "missing".
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"folder.png", "full.png"}));
}

// A plan compiled from the command line: the map file it writes, or prints for -, is one
// the loader reads with the plan's rooms; a faulty plan, or a map file given as a plan,
// gives its file:line message, status 1 and no file.
TEST(CommandLine, CompilePlanWritesTheMapFileOrStopsAtAFault)
{
    CScratchFolder folder;
    // An L-shaped room with its floor at 0 and its ceiling at 4. The corner at (8, 8) points
    // inward, so the outline is not convex and has to be split.
    const std::string plan = "orvane-plan 1\ntexels-per-unit 1\n"
                             "room 0 4 - - -\ncorner 0 0\ncorner 16 0\ncorner 16 8\ncorner 8 8\ncorner 8 16\ncorner 0 16\n";
    std::FILE* file = std::fopen((folder / "l.txt").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(plan.c_str(), file);
    std::fclose(file);
    const CProgramRun run = CProgramRun::Run(kProgram, {"--compile-plan", "l.txt", "--output", "m.txt"}, folder.path);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    const std::string map = folder.Read("m.txt");
    // The map's first line is a comment that repeats the plan's name as it was given, l.txt, not
    // its full path.
    ASSERT_EQ(map.rfind("# Orvane portal map: compiled from the floor plan l.txt\n", 0), 0u);
    CMapFileLoader loader;
    CMapDescription description;
    // Loading the text proves it a readable map, whatever its exact layout.
    EXPECT_TRUE(loader.Describe("m.txt", map.data(), map.size(), description)) << loader.GetError();
    EXPECT_EQ(description.sectors.size(), 2u);   // the L's two convex halves
    // The same input name is used again because it appears in the map's first line; otherwise the
    // comparison with the file would fail.
    const CProgramRun printed = CProgramRun::Run(kProgram, {"--compile-plan", "l.txt", "--output", "-"}, folder.path);
    EXPECT_EQ(printed.exitStatus, 0);
    EXPECT_EQ(printed.out, map);

    file = std::fopen((folder / "bad.txt").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The room on the third line has its floor at 4 and its ceiling at 2, which is the fault the
    // first case expects at :3.
    std::fputs("orvane-plan 1\ntexels-per-unit 1\nroom 4 2 - - -\n", file);
    std::fclose(file);
    struct Case {
        const char* input;
        std::string message;
    };
    const Case cases[] = {
        {"bad.txt", folder / "bad.txt" + ":3: the ceiling is at or below the floor (give the floor's height first)"},
        {"m.txt", folder / "m.txt" + ":3: expected 'orvane-plan 1' before anything else, found 'orvane-map'"},
        {"none.txt", folder / "none.txt" + ": no such file"},
    };
    for (const Case& c : cases) {
        const CProgramRun failed = CProgramRun::Run(kProgram, {"--compile-plan", c.input, "--output", "x.txt"}, folder.path);
        EXPECT_EQ(failed.exitStatus, 1);
        EXPECT_EQ(failed.err, "orvane: " + c.message + "\n");
    }
    // The three failed runs all asked for x.txt; its absence here shows that none of them created
    // it.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"bad.txt", "l.txt", "m.txt"}));
}

}  // namespace
