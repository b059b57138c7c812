// orvane-offscreen: the program's --render and --benchmark runs. The program itself
// links the window system's GL; these runs need OSMesa's, and one binary cannot have
// both (core GL calls bind to whichever library comes first), so the program hands
// them to this helper as "orvane-offscreen FOLDER ARGUMENTS...": the folder it was
// started in, then its own arguments.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/OffscreenRun.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "orvane-offscreen: runs only as orvane's helper (orvane --render, orvane --benchmark)\n");
        return 2;
    }
    CCommandLine line;
    std::string error;
    if (!line.Parse(argc - 1, argv + 1, error, argv[1])) {
        std::fputs(CCommandLine::Mistake(error).c_str(), stderr);
        return 2;
    }
    if (line.gl == CCommandLine::GlMode::kWindow) {
        std::fprintf(stderr, "orvane-offscreen: --gl window runs in orvane itself\n");
        return 2;
    }
    switch (line.mode) {
    case CCommandLine::Mode::kRender:
        return COffscreenRun::Render(line);
    case CCommandLine::Mode::kBenchmark:
        return COffscreenRun::Benchmark(line, stdout);
    default:
        std::fprintf(stderr, "orvane-offscreen: only --render and --benchmark run here\n");
        return 2;
    }
}
