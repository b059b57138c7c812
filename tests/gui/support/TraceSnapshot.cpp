/*
 * Turns the lines of one state dump into controls, state values and key values that tests look up.
 * Parse replaces the earlier contents and picks a reader by each line's prefix, skipping lines of
 * other kinds. The lookups then search what it stored.
 */
#include "TraceSnapshot.h"

#include <sstream>

namespace {

bool ParseControl(const std::string& line, CTraceSnapshot::CControl& control)
{
    std::istringstream in(line);
    std::string word, enabled, checked;
    in >> word >> control.id >> control.kind >> control.x >> control.y >> control.width >> control.height >> enabled >>
        checked;
    if (!in || word != "control" || enabled.rfind("enabled=", 0) != 0 || checked.rfind("checked=", 0) != 0)
        return false;
    control.enabled = enabled == "enabled=1";
    control.checked = checked == "checked=1";
    // The text is cut from the raw line because the stream would split it at spaces. The marker is
    // 6 characters long, and an empty text is accepted.
    const std::string::size_type text = line.find(" text=");
    if (text == std::string::npos)
        return false;
    control.text = line.substr(text + 6);
    return true;
}

void ParseFields(const std::string& line, std::map<std::string, std::string>& fields)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    while (in >> word) {
        // Splits at the first equals sign, so "a=b=c" stores "b=c" under "a"; words without one
        // are skipped.
        const std::string::size_type equals = word.find('=');
        if (equals != std::string::npos)
            fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
}

}  // namespace

bool CTraceSnapshot::Parse(const std::vector<std::string>& lines)
{
    m_controls.clear();
    m_state.clear();
    m_keys.clear();
    for (const std::string& line : lines) {
        if (line.rfind("control ", 0) == 0) {
            CControl control;
            if (!ParseControl(line, control))
                return false;
            m_controls.push_back(control);
        } else if (line.rfind("state ", 0) == 0) {
            // Several state lines add up in one map, a later value replacing an earlier one of the
            // same name.
            ParseFields(line, m_state);
        } else if (line.rfind("keys", 0) == 0) {
            std::map<std::string, std::string> keys;
            ParseFields(line, keys);
            for (const auto& key : keys)
                m_keys[std::stoi(key.first)] = std::stoi(key.second);
        }
    }
    // A dump needs at least one control and one state value; keys may be absent.
    return !m_controls.empty() && !m_state.empty();
}

const CTraceSnapshot::CControl* CTraceSnapshot::Find(int id) const
{
    for (const CControl& control : m_controls)
        if (control.id == id)
            return &control;
    return nullptr;
}

const CTraceSnapshot::CControl* CTraceSnapshot::FindByText(const std::string& text) const
{
    for (const CControl& control : m_controls)
        if (control.text == text)
            return &control;
    return nullptr;
}

std::string CTraceSnapshot::State(const std::string& name) const
{
    const auto found = m_state.find(name);
    // An unknown name gives an empty string, which differs from a stored "0".
    return found == m_state.end() ? std::string() : found->second;
}

int CTraceSnapshot::Key(int code) const
{
    const auto found = m_keys.find(code);
    return found == m_keys.end() ? 0 : found->second;
}
