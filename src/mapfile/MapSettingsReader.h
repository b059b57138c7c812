#pragma once

#include <string_view>

#include "mapfile/MapDescription.h"

class CStatementLine;

// Reads the statements that set up a map beside its geometry, alike in map files and
// plans: texels-per-unit, ambient, light and start, each with its limits and the
// statements that may come only once.
class CMapSettingsReader {
public:
    // Whether keyword is one of these statements.
    static bool Handles(std::string_view keyword);
    // Reads the rest of a line that began with keyword into out; false with
    // line.problem set on a fault.
    bool Read(std::string_view keyword, CStatementLine& line, CMapDescription& out);
    bool SawTexelsPerUnit() const { return m_sawTexels; }

private:
    bool ReadTexelsPerUnit(CStatementLine& line, CMapDescription& out);
    bool ReadAmbient(CStatementLine& line, CMapDescription& out);
    bool ReadStart(CStatementLine& line, CMapDescription& out);
    bool ReadLight(CStatementLine& line, CMapDescription& out);

    bool m_sawTexels = false;
    bool m_sawAmbient = false;
    bool m_sawStart = false;
};
