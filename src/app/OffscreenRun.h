#pragma once

#include <cstdio>

#include "app/HeadlessRun.h"

class CCommandLine;

// The command line's offscreen runs: demos driven by the headless host on an OSMesa
// surface, their clock stepped kFrameTime milliseconds per frame (also in a benchmark's
// window), input as the dialog starts with ("Map 1" or --map, lights on, no keys or
// clicks). Both return the program's exit status.
class COffscreenRun {
public:
    static constexpr unsigned kFrameTime = CHeadlessRun::kFrameTime;   // milliseconds per frame

    // --render: runs the demo for line.frames frames at line.width x line.height and
    // writes the last one to line.output. Errors go to standard error.
    static int Render(const CCommandLine& line);
    // --benchmark offscreen (CBenchmarkRun), each run in an OSMesa context of its own.
    static int Benchmark(const CCommandLine& line, std::FILE* out);
};
