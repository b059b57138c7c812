#pragma once

#include <map>
#include <string>
#include <vector>

// One state dump of the program (its test trace): every control with its screen
// rectangle, enabled and checked state and text; the run state; the held keys.
class CTraceSnapshot {
public:
    struct CControl {
        int id = 0;
        std::string kind;
        int x = 0, y = 0, width = 0, height = 0;
        bool enabled = false;
        bool checked = false;
        std::string text;
        int CentreX() const { return x + width / 2; }
        int CentreY() const { return y + height / 2; }
    };

    // Takes the lines between "trace begin" and "trace end"; false on a malformed line.
    bool Parse(const std::vector<std::string>& lines);

    // The control with this id (the first one for shared ids); null when absent.
    const CControl* Find(int id) const;
    const CControl* FindByText(const std::string& text) const;
    const std::vector<CControl>& Controls() const { return m_controls; }
    // A field of the state line ("stopped", "maneuver", "decal", ...); "" when absent.
    std::string State(const std::string& name) const;
    // Snapshot byte of a virtual key (0 when not listed).
    int Key(int code) const;

private:
    std::vector<CControl> m_controls;
    std::map<std::string, std::string> m_state;
    std::map<int, int> m_keys;
};
