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

    // --render: runs the demo for line.frames frames at line.width x line.height and
    // writes the last one to line.output. Errors go to standard error.
    static int Render(const CCommandLine& line);
    // --benchmark: measures every demo (or line.demo; portal-map on each map, or on
    // line.map): its first frame, then line.warmup frames not measured, then line.frames
    // measured ones; prints the report to out in line.format.
    static int Benchmark(const CCommandLine& line, std::FILE* out);
};
