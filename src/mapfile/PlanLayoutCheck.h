#pragma once

#include <string>

#include "mapfile/PlanDescription.h"

// Checks how the rooms of a plan lie together: no two overlap (they may touch along
// walls and at corners), and the start, when given, lies in a room between its floor
// and ceiling. Rooms are each simple outlines already (CPlanReader). The first fault
// gives one message "file:line: what is wrong".
class CPlanLayoutCheck {
public:
    explicit CPlanLayoutCheck(std::string fileName) : m_fileName(std::move(fileName)) {}

    bool Check(const CPlanDescription& plan);
    const std::string& GetError() const { return m_error; }

private:
    bool CheckStart(const CPlanDescription& plan);
    bool Fail(int line, const std::string& what);

    std::string m_fileName;
    std::string m_error;
};
