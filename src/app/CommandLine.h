#pragma once

#include <string>
#include <vector>

#include "app/BenchmarkFormat.h"
#include "render/RendererKind.h"

// The program's options, parsed in one place (getopt_long, GNU style) from the table in
// CCommandLineOption. Without arguments the dialog opens as it always does.
class CCommandLine {
public:
    enum class Mode { kDialog, kHelp, kVersion, kRender, kBenchmark, kCompilePlan, kCheckMap };
    // Where a benchmark draws: offscreen (OSMesa, in the helper) or in a window on the
    // display's GL (in the program itself).
    enum class GlMode { kOffscreen, kWindow };

    static constexpr int kMapCount = 5;           // "Map 1" to "Map 5"
    static constexpr int kMaxFrames = 100000;
    static constexpr int kMaxEdge = 4096;         // largest --size edge
    static constexpr int kDefaultRenderFrames = 60;
    static constexpr int kDefaultBenchmarkFrames = 300;
    static constexpr int kDefaultWarmupFrames = 100;
    static constexpr int kDefaultWidth = 622;     // the dialog's view
    static constexpr int kDefaultHeight = 427;

    Mode mode = Mode::kDialog;
    int demo = -1;         // index in CDemoCatalog; -1: none (--benchmark: every demo)
    int map = 0;           // 1..kMapCount; 0: not given
    int frames = 0;        // frames to render or measure (the mode's default when not given)
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::string output;    // --output: an absolute path, or "-" for standard output
    bool sized = false;    // --size was given
    // --warmup: frames after the first that a benchmark does not measure; -1 when not
    // given (kDefaultWarmupFrames, 0 for a replay).
    int warmup = -1;
    std::string replay;    // --replay: a recording to play, an absolute path; empty: none
    std::string frameTimes;   // --frame-times: where a benchmark writes every measured frame's time; empty: nowhere
    int every = 0;         // --every: write every Nth frame of a render; 0: only the last
    bool overlay = false;  // --overlay: a render draws the technique overlay
    std::string plan;      // --compile-plan: the plan's absolute path
    BenchmarkFormat format = BenchmarkFormat::kText;
    ERendererKind renderer = ERendererKind::kFixed;   // --renderer
    GlMode gl = GlMode::kOffscreen;                    // --gl
    std::string mapFile;   // --map-file: an absolute path; empty when not given
    std::vector<std::string> checkFiles;   // --check-map: the files, as given

    // Reads argv[1..argc-1]; argv[0] is not read. File names are taken relative to
    // folder, or to the working directory when folder is empty. False on a wrong option
    // or value, with the reason in error (one line, no trailing newline); the fields are
    // then unspecified. Uses getopt_long's global state: one parse at a time.
    bool Parse(int argc, const char* const* argv, std::string& error, const std::string& folder = std::string());

    // Whether path names a PNG file (.png in any case) or is - for standard output.
    static bool IsPngOutput(const std::string& path);

    // The --help text: the usages, every option, the demo names; ends with a newline.
    static const char* Help();
    // The ways to start the program, each the arguments after "orvane" ("--render NAME
    // [--map N] ..."), the runs that take no other option last in one ("--help | --version").
    static std::vector<std::string> Usages();
    static const char* Version();
    // What a wrong command line prints on standard error: the reason and a pointer to
    // --help, two lines.
    static std::string Mistake(const std::string& reason);
};
