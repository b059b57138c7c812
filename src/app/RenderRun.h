#pragma once

#include "app/BenchmarkRun.h"

class CCommandLine;

// --render: runs the demo (or the --replay recording) for line.frames frames at
// line.width x line.height and writes the last one (or every --every Nth one) to
// line.output as PNG, in a drawing context from the maker (offscreen or in a window).
// Errors go to standard error.
class CRenderRun {
public:
    // Returns the program's exit status.
    static int Run(const CCommandLine& line, const CBenchmarkRun::ContextMaker& makeContext);
};
