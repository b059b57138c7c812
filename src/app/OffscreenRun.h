#pragma once

#include <cstdio>

class CCommandLine;

// The command line's offscreen runs: demos driven by the headless host on an OSMesa
// surface, their clock stepped kFrameTime milliseconds per frame, input as the dialog
// starts with ("Map 1" or --map, lights on, no keys or clicks). Both return the
// program's exit status.
class COffscreenRun {
public:
    static constexpr unsigned kFrameTime = 20;   // milliseconds per frame
    static constexpr int kWarmUpFrames = 100;    // run before a benchmark measures

    // --render: runs the demo for line.frames frames at line.width x line.height and
    // writes the last one to line.output. Errors go to standard error.
    static int Render(const CCommandLine& line);
    // --benchmark: after the warm-up, measures line.frames frames of every demo (or of
    // line.demo) and prints one table row per demo to out.
    static int Benchmark(const CCommandLine& line, std::FILE* out);
};
