#pragma once

#include <cstdio>
#include <functional>
#include <memory>

#include "app/DrawingContext.h"
#include "render/RendererKind.h"

class CCommandLine;

// --benchmark: measures every demo (or line.demo; portal-map on each map, or on line.map
// or line.mapFile; or the --replay recording), each in a drawing context of its own: its
// first frame, then line.warmup frames not measured, then line.frames measured ones;
// prints the report to out in line.format and writes --frame-times. Where the frames are
// drawn (offscreen or in a window) is the context maker's.
class CBenchmarkRun {
public:
    // A run's drawing context at this size with this renderer; null when none can be made
    // (the reason told on standard error).
    using ContextMaker = std::function<std::unique_ptr<CDrawingContext>(int width, int height, ERendererKind kind)>;

    // Returns the program's exit status.
    static int Run(const CCommandLine& line, const ContextMaker& makeContext, std::FILE* out);
};
