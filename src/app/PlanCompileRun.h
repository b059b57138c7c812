#pragma once

#include <cstdio>

class CCommandLine;

// orvane --compile-plan PLAN --output MAP: reads the floor plan, compiles it and checks
// the map as the loader does, and writes the map file (docs/map-format.md), whole or not
// at all, or to standard output for "-". Needs no display and no GL.
class CPlanCompileRun {
public:
    // 0 when the map was written; 1 with the message on err when the plan has a fault or
    // the map cannot be written.
    static int Run(const CCommandLine& line, std::FILE* out, std::FILE* err);
};
