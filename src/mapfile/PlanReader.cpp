/*
 * Turns plan text into a description, one statement a line, stopping at the first fault. Read
 * splits off each line and ReadStatement hands it on by its first word: settings gather in
 * m_settingsRead, rooms and corners in a local description. A corner joins the latest room, so the
 * order of lines matters, and an outline is checked once the next room line or the end of the text
 * closes it. The caller's description is replaced only after the layout check has passed.
 */
#include "mapfile/PlanReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mapfile/MapFileReader.h"
#include "mapfile/PlanLayoutCheck.h"
#include "mapfile/StatementLine.h"

namespace {

constexpr const char* kHeaderKeyword = "orvane-plan";

// Shows a point in world units, as the plan's author wrote it, give or take the rounding to steps:
// 96 steps print as 1.5.
std::string Place(const CPlanPoint& p)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%g, %g)", double(p.x) / CPlanPoint::kStepsPerUnit,
                  double(p.z) / CPlanPoint::kStepsPerUnit);
    return text;
}

} // namespace

// Only the first word of the first line that has words decides; the version after it is left to
// Read. Text without any words is no plan.
bool CPlanReader::IsPlan(const char* text, size_t size)
{
    CStatementLine line;
    size_t begin = 0;
    while (begin < size) {
        if (!line.Take(text, size, begin, CMapFileReader::kMaxLineLength))
            return false;
        if (!line.words.empty())
            return line.words[0] == kHeaderKeyword;
    }
    return false;
}

bool CPlanReader::Fail(int line, const std::string& what)
{
    m_error = m_fileName + ":" + std::to_string(line) + ": " + what;
    return false;
}

bool CPlanReader::Read(const char* text, size_t size, CPlanDescription& description)
{
    // Clears what an earlier Read left behind, so that one reader can take several texts; a stale
    // m_sawHeader would let a text without a header through.
    m_error.clear();
    m_sawHeader = m_sawTextureSize = false;
    m_settings = CMapSettingsReader();
    m_settingsRead = CMapDescription();
    if (size > CMapFileReader::kMaxFileBytes)
        return Fail(1, CMapFileReader::TooLargeText());

    CPlanDescription out;
    CStatementLine line;
    size_t begin = 0;
    while (begin < size) {
        if (!line.Take(text, size, begin, CMapFileReader::kMaxLineLength))
            return Fail(line.number, line.problem);
        if (line.words.empty())
            continue;
        // A room's outline is whole when the next room begins.
        if (m_sawHeader && line.words[0] == "room" && !out.rooms.empty() && !CheckRoom(out.rooms.back()))
            return false;
        // End is asked only after the statement has taken its words, and a fault from either is
        // reported through line.problem.
        if (!ReadStatement(line, out) || !line.End())
            return Fail(line.number, line.problem);
    }
    // At least 1, so that the message names a line even when the loop took none.
    const int last = std::max(line.number, 1);
    if (!m_sawHeader)
        return Fail(last, std::string("the file is empty: expected '") + kHeaderKeyword + " 1'");
    if (!m_settings.SawTexelsPerUnit())
        return Fail(last, "no texels-per-unit statement");
    if (out.rooms.empty())
        return Fail(last, "the plan has no rooms");
    // The last room has no room line after it to set off its check.
    if (!CheckRoom(out.rooms.back()))
        return false;
    out.texelsPerUnit = m_settingsRead.texelsPerUnit;
    out.ambientColor = m_settingsRead.ambientColor;
    out.lights = m_settingsRead.lights;
    out.hasStart = m_settingsRead.hasStart;
    out.start = m_settingsRead.start;
    out.startLine = m_settingsRead.startLine;
    // Runs after every outline has passed CheckRoom, which the layout tests depend on. Its error
    // already carries file and line, so it is copied rather than passed through Fail.
    CPlanLayoutCheck layout(m_fileName);
    if (!layout.Check(out)) {
        m_error = layout.GetError();
        return false;
    }
    description = std::move(out);
    return true;
}

bool CPlanReader::ReadStatement(CStatementLine& line, CPlanDescription& out)
{
    // Read skips lines without words, so there is a first word here; next then points at the
    // statement's first argument.
    const std::string_view keyword = line.words[line.next++];
    if (!m_sawHeader) {
        // Until the header is accepted every statement is tried as one, so nothing can come before
        // it.
        m_sawHeader = line.Header(keyword, kHeaderKeyword, kFormatVersion);
        return m_sawHeader;
    }
    if (CMapSettingsReader::Handles(keyword))
        return m_settings.Read(keyword, line, m_settingsRead);
    if (keyword == "texture-size")
        return ReadTextureSize(line, out);
    if (keyword == "room")
        return ReadRoom(line, out);
    if (keyword == "corner")
        return ReadCorner(line, out);
    if (keyword == kHeaderKeyword)
        line.problem = std::string("a second '") + kHeaderKeyword + "' line";
    else
        line.problem = "unknown statement " + CStatementLine::Shown(keyword);
    return false;
}

bool CPlanReader::ReadTextureSize(CStatementLine& line, CPlanDescription& out)
{
    if (m_sawTextureSize) {
        line.problem = "a second texture-size statement";
        return false;
    }
    if (!line.Float(out.textureSize, "texture size", kMaxTextureSize))
        return false;
    // Written as a negated comparison so that a NaN would be refused as well.
    if (!(out.textureSize > 0.0f)) {
        line.problem = "the texture size must be above 0";
        return false;
    }
    m_sawTextureSize = true;
    return true;
}

bool CPlanReader::ReadSteps(CStatementLine& line, int64_t& steps, const char* what)
{
    float value = 0.0f;
    if (!line.Float(value, what, CMapFileReader::kMaxCoordinate))
        return false;
    // Snaps to the nearest step, so close values can merge: 1.0 and 1.005 both give 64. Corners
    // that merge this way with the one before are caught by CheckRoom.
    steps = static_cast<int64_t>(std::llround(double(value) * CPlanPoint::kStepsPerUnit));
    return true;
}

bool CPlanReader::ReadRoom(CStatementLine& line, CPlanDescription& out)
{
    if (static_cast<int>(out.rooms.size()) >= kMaxRooms) {
        line.problem = "more than " + std::to_string(kMaxRooms) + " rooms";
        return false;
    }
    CPlanDescription::Room room;
    room.line = line.number;
    if (!ReadSteps(line, room.floor, "floor height") || !ReadSteps(line, room.ceiling, "ceiling height") ||
        !line.TextureName(room.floorTexture, "floor texture") ||
        !line.TextureName(room.ceilingTexture, "ceiling texture") ||
        !line.TextureName(room.wallTexture, "wall texture"))
        return false;
    // Compares the rounded steps, so heights of 2.0 and 2.005, both 128 steps, are refused too.
    if (room.ceiling <= room.floor) {
        line.problem = "the ceiling is at or below the floor (give the floor's height first)";
        return false;
    }
    out.rooms.push_back(std::move(room));
    return true;
}

bool CPlanReader::ReadCorner(CStatementLine& line, CPlanDescription& out)
{
    if (out.rooms.empty()) {
        line.problem = "a corner before any room";
        return false;
    }
    CPlanDescription::Room& room = out.rooms.back();
    if (static_cast<int>(room.corners.size()) >= kMaxRoomCorners) {
        line.problem = "too many corners: a room has at most " + std::to_string(kMaxRoomCorners);
        return false;
    }
    CPlanDescription::Corner corner;
    corner.line = line.number;
    // The room's own wall texture stands unless the corner names another.
    corner.texture = room.wallTexture;
    if (!ReadSteps(line, corner.point.x, "corner x") || !ReadSteps(line, corner.point.z, "corner z"))
        return false;
    // The word after the coordinates is read as a texture name, so a mirror needs its texture
    // given first.
    if (!line.AtEnd() && !line.TextureName(corner.texture, "wall texture"))
        return false;
    if (!line.AtEnd()) {
        std::string_view word;
        line.Word(word, "mirror");
        if (word != "mirror") {
            line.problem = "expected 'mirror' after the wall texture, found " + CStatementLine::Shown(word);
            return false;
        }
        // The alpha has no default once 'mirror' is written: it is read as part of the mirror.
        if (!line.Int(corner.alpha, "mirror alpha", 0, 255))
            return false;
        corner.mirror = true;
    }
    room.corners.push_back(std::move(corner));
    return true;
}

// Checks in an order where each step relies on the one before: enough corners, no wall of zero
// length, no neighbouring walls folded together, then no other walls meeting.
bool CPlanReader::CheckRoom(const CPlanDescription::Room& room)
{
    const std::vector<CPlanDescription::Corner>& c = room.corners;
    const size_t n = c.size();
    if (n < 3)
        return Fail(room.line, "a room needs at least 3 corners, this one has " + std::to_string(n));
    auto at = [&](size_t k) -> const CPlanPoint& { return c[k % n].point; };
    for (size_t k = 0; k < n; ++k)
        if (at(k) == at(k + 1))
            return Fail(c[(k + 1) % n].line, "this corner is at the same place " + Place(at(k)) +
                                                 " as the one before it");
    for (size_t k = 0; k < n; ++k) {
        // Two walls in a row that run back over each other.
        const CPlanPoint& a = at(k);
        const CPlanPoint& b = at(k + 1);
        const CPlanPoint& d = at(k + 2);
        // On one line, a negative dot product means a turn back: (0, 0), (4, 0), (1, 0) gives 4 *
        // -3 = -12. Going straight on to (6, 0) gives 4 * 2 = 8, so a corner in the middle of a
        // straight wall is allowed.
        if (Orientation(a, b, d) == 0 && (b.x - a.x) * (d.x - b.x) + (b.z - a.z) * (d.z - b.z) < 0)
            return Fail(c[(k + 1) % n].line, "the outline crosses itself: the walls on either side of this corner " +
                                                 Place(b) + " run back over each other");
    }
    // Starts two walls on, as neighbours share a corner and would count as meeting; the loop above
    // has dealt with those.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // The last wall ends at the first corner, so these two are neighbours as well. In a
            // triangle this leaves no pair to test.
            if (i == 0 && j == n - 1)
                continue;
            // Touching counts as meeting, so a corner resting on another wall of the same room is
            // refused, though two rooms may touch like that.
            if (SegmentsMeet(at(i), at(i + 1), at(j), at(j + 1)))
                return Fail(c[j].line, "the outline crosses itself: the wall from this corner " + Place(at(j)) +
                                           " meets the wall from the corner of line " + std::to_string(c[i].line) +
                                           " " + Place(at(i)));
        }
    return true;
}
