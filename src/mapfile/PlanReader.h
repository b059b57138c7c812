#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "mapfile/MapSettingsReader.h"
#include "mapfile/PlanDescription.h"

class CStatementLine;

// Reads the text of a floor plan (docs/plan-format.md) into a description: its
// statements, the limits below, each room's outline (no crossing or touching itself),
// its heights, and then the layout (CPlanLayoutCheck: no two rooms overlap, the start
// lies in a room). On any fault the description is left as it was and the error is one
// message "file:line: what is wrong".
class CPlanReader {
public:
    static constexpr int kMaxRooms = 65536;
    static constexpr int kMaxRoomCorners = 64;
    static constexpr float kMaxTextureSize = 1000.0f;
    static constexpr int kFormatVersion = 1;

    explicit CPlanReader(std::string fileName) : m_fileName(std::move(fileName)) {}

    // Whether text begins, after blank and comment lines, with the plan's first statement.
    static bool IsPlan(const char* text, size_t size);

    // Parses size bytes of text. True with description replaced on success.
    bool Read(const char* text, size_t size, CPlanDescription& description);
    const std::string& GetError() const { return m_error; }

private:
    bool ReadStatement(CStatementLine& line, CPlanDescription& out);
    bool ReadTextureSize(CStatementLine& line, CPlanDescription& out);
    bool ReadRoom(CStatementLine& line, CPlanDescription& out);
    bool ReadCorner(CStatementLine& line, CPlanDescription& out);
    // A coordinate or height, in plan steps.
    bool ReadSteps(CStatementLine& line, int64_t& steps, const char* what);
    bool CheckRoom(const CPlanDescription::Room& room);
    bool Fail(int line, const std::string& what);

    std::string m_fileName;
    std::string m_error;
    bool m_sawHeader = false;
    bool m_sawTextureSize = false;
    CMapSettingsReader m_settings;
    CMapDescription m_settingsRead;
};
