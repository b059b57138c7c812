// orvane-offscreen: the program's --render and --benchmark runs. The program itself
// links the window system's GL; these runs need OSMesa's, and one binary cannot have
// both (core GL calls bind to whichever library comes first), so the program hands
// them to this helper with its own arguments.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/OffscreenRun.h"

int main(int argc, char** argv)
{
    CCommandLine line;
    std::string error;
    if (!line.Parse(argc, argv, error)) {
        std::fprintf(stderr, "orvane: %s\n%s", error.c_str(), CCommandLine::Usage());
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
