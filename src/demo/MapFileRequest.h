#pragma once

#include <string>

// A map file a host was asked to open (the command line's, one chosen or dropped onto the
// view), waiting for the portal demo to take it once.
class CMapFileRequest {
public:
    void Set(const std::string& path) { m_path = path; }
    // Hands the waiting path over into path; false (path untouched) when none waits.
    bool Take(std::string& path)
    {
        if (m_path.empty())
            return false;
        path.swap(m_path);
        m_path.clear();
        return true;
    }

private:
    std::string m_path;   // empty: none
};
