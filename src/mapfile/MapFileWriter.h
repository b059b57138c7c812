#pragma once

#include <string>

struct CMapDescription;

// Prints a description as a portal map file (docs/map-format.md) that CMapFileReader
// reads back into an equal description: numbers in the C locale, floats in the shortest
// form that reads back to the same value, every item numbered in a comment.
class CMapFileWriter {
public:
    // The file text; title (one line, may be empty) goes into the opening comment.
    std::string Write(const CMapDescription& description, const std::string& title) const;
};
