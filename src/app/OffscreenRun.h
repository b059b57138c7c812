#pragma once

#include <cstdio>
#include <memory>

#include "app/DrawingContext.h"
#include "app/HeadlessRun.h"
#include "render/RendererKind.h"

class CCommandLine;

// The command line's offscreen runs (in the helper): demos driven by the headless host on
// an OSMesa surface, their clock stepped kFrameTime milliseconds per frame, input as the
// dialog starts with ("Map 1" or --map, lights on, no keys or clicks). Both return the
// program's exit status.
class COffscreenRun {
public:
    static constexpr unsigned kFrameTime = CHeadlessRun::kFrameTime;   // milliseconds per frame

    // --render (CRenderRun) in an OSMesa context.
    static int Render(const CCommandLine& line);
    // --benchmark (CBenchmarkRun), each run in an OSMesa context of its own.
    static int Benchmark(const CCommandLine& line, std::FILE* out);
    // An OSMesa context of this size with a renderer of kind; null (told on standard
    // error) when OSMesa gives none.
    static std::unique_ptr<CDrawingContext> MakeContext(int width, int height, ERendererKind kind);
};
