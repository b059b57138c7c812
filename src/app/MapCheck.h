#pragma once

#include <cstdio>
#include <string>
#include <vector>

// --check-map: loads each map file with every rule of the format, without a display or
// GL, and prints "FILE: N sectors, M portals, K mirrors" to out for a valid file, or its
// fault (and a valid file's warnings) to err.
class CMapCheck {
public:
    // The program's exit status: 0 when every file is valid, 1 otherwise.
    static int Run(const std::vector<std::string>& files, std::FILE* out, std::FILE* err);
};
