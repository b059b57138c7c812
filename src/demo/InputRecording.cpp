/*
 * Turns recording text into start settings plus a list of events ordered by frame, and writes the
 * same line forms back out. Parse goes line by line: the first four lines have fixed roles, then
 * come events up to the end line, then at most one state line. Later checks lean on earlier lines,
 * since click limits come from the view line and the lowest allowed frame from the previous event.
 * The first bad line stops the parse. A recorder calls WriteHeader, then WriteEvent in frame
 * order, then WriteEnd.
 */
#include "demo/InputRecording.h"

#include <cstdlib>
#include <cstring>

#include "io/RegularFile.h"

namespace {

constexpr const char* kFirstLine = "orvane recording 1";
constexpr int kMaxCoordinate = 100000;   // cursor deltas and click pixels

struct EventWord {
    const char* word;
    CInputRecording::Kind kind;
    int values;   // numbers after the word
};
// Parse takes both the kind and the exact count of numbers from this table, so a new event needs a
// row here as well as a case in Parse and in WriteEvent.
constexpr EventWord kEventWords[] = {
    {"time", CInputRecording::Kind::kTime, 1},         {"key", CInputRecording::Kind::kKey, 2},
    {"maneuver", CInputRecording::Kind::kManeuver, 1}, {"cursor", CInputRecording::Kind::kCursor, 2},
    {"click", CInputRecording::Kind::kClick, 2},       {"controls", CInputRecording::Kind::kControls, 7},
};

// The least and largest value of each control: decal type, colour, click mode, map,
// Light 1, Light 2, Test frustum (-1: no radio button of the group checked).
constexpr int kControlRange[CInputRecording::kControlCount][2] = {{-1, 5}, {-1, 3}, {-1, 2}, {-1, 4},
                                                                  {0, 1},  {0, 1},  {0, 1}};

// Splits at single spaces. Two spaces in a row give an empty word, which ReadNumber refuses as a
// value, while one space at the line's end adds nothing: "a b " gives two words.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start < line.size()) {
        const size_t end = line.find(' ', start);
        words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return words;
}

// A whole decimal number within [least, most]: an optional minus and at most 9 digits.
bool ReadNumber(const std::string& text, int least, int most, int& value)
{
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // Nine digits at most keep the sum at 999999999 or less, which fits even a 32-bit long. An
    // empty text or a lone minus stops here too.
    if (text.size() <= digits || text.size() - digits > 9)
        return false;
    long number = 0;
    for (size_t i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        number = number * 10 + (text[i] - '0');
    }
    if (digits)
        number = -number;
    if (number < least || number > most)
        return false;
    value = static_cast<int>(number);
    return true;
}

// first is the index of the first value: 1 on the header's controls line, 2 after an event's frame
// and word. The count must match exactly. On a bad value, the ones before it are already stored.
bool ReadControls(const std::vector<std::string>& words, size_t first, CInputRecording::Controls& controls)
{
    if (words.size() != first + CInputRecording::kControlCount)
        return false;
    for (int i = 0; i < CInputRecording::kControlCount; ++i)
        if (!ReadNumber(words[first + i], kControlRange[i][0], kControlRange[i][1], controls.values[i]))
            return false;
    return true;
}

}  // namespace

bool CInputRecording::Controls::operator==(const Controls& other) const
{
    // An array of int has no padding, so equal bytes mean equal values.
    return std::memcmp(values, other.values, sizeof(values)) == 0;
}

bool CInputRecording::Read(const std::string& path, std::string& error)
{
    CRegularFile file;
    switch (file.Read(path.c_str(), kMaxFileBytes)) {
    case CRegularFile::Status::Read:
        // Built with the size, so a zero byte does not cut the text short and Parse gets to refuse
        // it.
        return Parse(std::string(reinterpret_cast<const char*>(file.GetBytes()), file.GetSize()), path, error);
    case CRegularFile::Status::NotRegular:
        error = path + ": not a regular file";
        return false;
    case CRegularFile::Status::TooLarge:
        error = path + ": larger than a recording can be";
        return false;
    default:
        error = path + ": " + std::strerror(file.GetErrno());
        return false;
    }
}

bool CInputRecording::Parse(const std::string& text, const std::string& path, std::string& error)
{
    *this = CInputRecording();
    int lineNumber = 0;
    // Reads lineNumber at the moment of the call and returns false, so a check can report and
    // leave in one statement. Fields filled from earlier lines keep their values after a failure.
    auto fail = [&](const std::string& reason) {
        error = path + ": line " + std::to_string(lineNumber) + ": " + reason;
        return false;
    };
    bool ended = false;
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(position, end - position);
        position = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find('\0') != std::string::npos)
            return fail("not a text line");
        const std::vector<std::string> words = Words(line);
        if (lineNumber == 1) {
            if (line != kFirstLine)
                return fail(std::string("not an orvane recording (the first line is not \"") + kFirstLine + "\")");
        } else if (lineNumber == 2) {
            if (words.size() != 2 || words[0] != "demo")
                return fail("needs \"demo NAME\"");
            demo = words[1];
        } else if (lineNumber == 3) {
            // "622x427" has its x at index 3, giving 622 and 427. A missing x is tested before the
            // substr calls that rely on it.
            const size_t x = words.size() == 2 ? words[1].find('x') : std::string::npos;
            if (words.size() != 2 || words[0] != "view" || x == std::string::npos ||
                !ReadNumber(words[1].substr(0, x), 1, 4096, width) ||
                !ReadNumber(words[1].substr(x + 1), 1, 4096, height))
                return fail("needs \"view WIDTHxHEIGHT\", each from 1 to 4096");
        } else if (lineNumber == 4) {
            if (words.empty() || words[0] != "controls" || !ReadControls(words, 1, start))
                return fail("needs \"controls\" and the seven control values");
        } else if (ended) {
            // "state " is six characters, so the line needs at least one more. The text is cut
            // from the line, not rejoined from the words, so its spacing survives.
            if (!state.empty() || words.empty() || words[0] != "state" || line.size() <= 6)
                return fail("nothing but one state line may follow the end");
            state = line.substr(6);
        } else {
            Event event;
            event.line = lineNumber;
            // With no event yet, -1 stands in, so the first event may have any frame from -1 up.
            // Equal frames are allowed and keep their order.
            const int previous = events.empty() ? kBeforeFirstFrame : events.back().frame;
            if (words.size() < 2 || !ReadNumber(words[0], kBeforeFirstFrame, kMaxFrames, event.frame))
                return fail("needs a frame number and an event");
            if (event.frame < previous)
                return fail("frame " + words[0] + " comes after frame " + std::to_string(previous));
            if (words[1] == "end") {
                // Playback pumps frames 0 to the end frame minus 1, so an event at frame 399 needs
                // an end of at least 400 to be applied.
                if (words.size() != 2 || event.frame < 1 || event.frame <= previous)
                    return fail("the end needs a frame after every event's, at least 1");
                frames = event.frame;
                endLine = lineNumber;
                ended = true;
                continue;
            }
            const EventWord* kind = nullptr;
            for (const EventWord& each : kEventWords)
                if (words[1] == each.word)
                    kind = &each;
            if (!kind)
                return fail("unknown event: " + words[1]);
            event.kind = kind->kind;
            // The frame and the word come before the values. This check also ensures that the
            // words indexed below exist.
            if (static_cast<int>(words.size()) != 2 + kind->values)
                return fail(words[1] + " needs " + std::to_string(kind->values) + " values");
            bool valid = true;
            switch (event.kind) {
            case Kind::kTime:
                valid = ReadNumber(words[2], 0, kMaxFrameTime, event.a);
                break;
            case Kind::kKey:
                valid = ReadNumber(words[2], 0, 255, event.a) && ReadNumber(words[3], 0, 1, event.b);
                break;
            case Kind::kManeuver:
                valid = ReadNumber(words[2], 0, 1, event.a);
                break;
            case Kind::kCursor:
                valid = ReadNumber(words[2], -kMaxCoordinate, kMaxCoordinate, event.a) &&
                        ReadNumber(words[3], -kMaxCoordinate, kMaxCoordinate, event.b);
                break;
            case Kind::kClick:
                valid = ReadNumber(words[2], 0, width - 1, event.a) && ReadNumber(words[3], 0, height - 1, event.b);
                break;
            case Kind::kControls:
                valid = ReadControls(words, 2, event.controls);
                break;
            }
            if (!valid)
                return fail("a value of " + words[1] + " is out of its range");
            // CHeadlessHost turns a click into a ray from the renderer's current view, and no
            // frame of the run has been drawn yet.
            if (event.frame == kBeforeFirstFrame && (event.kind == Kind::kClick || event.kind == Kind::kTime))
                return fail(words[1] + " cannot come before the first frame");
            events.push_back(event);
        }
    }
    // Names the line after the last one read: text cut off after 10 lines reports 11, and empty
    // text reports 1.
    if (!ended) {
        ++lineNumber;
        return fail("the recording stops before its end line");
    }
    return true;
}

// demo must be one word without spaces, or Parse refuses the line.
void CInputRecording::WriteHeader(std::FILE* out, const std::string& demo, int width, int height,
                                  const Controls& start)
{
    std::fprintf(out, "%s\ndemo %s\nview %dx%d\ncontrols", kFirstLine, demo.c_str(), width, height);
    for (int value : start.values)
        std::fprintf(out, " %d", value);
    std::fprintf(out, "\n");
}

void CInputRecording::WriteEvent(std::FILE* out, const Event& event)
{
    switch (event.kind) {
    case Kind::kTime:
        std::fprintf(out, "%d time %d\n", event.frame, event.a);
        break;
    case Kind::kKey:
        std::fprintf(out, "%d key %d %d\n", event.frame, event.a, event.b);
        break;
    case Kind::kManeuver:
        std::fprintf(out, "%d maneuver %d\n", event.frame, event.a);
        break;
    case Kind::kCursor:
        std::fprintf(out, "%d cursor %d %d\n", event.frame, event.a, event.b);
        break;
    case Kind::kClick:
        std::fprintf(out, "%d click %d %d\n", event.frame, event.a, event.b);
        break;
    case Kind::kControls:
        std::fprintf(out, "%d controls", event.frame);
        for (int value : event.controls.values)
            std::fprintf(out, " %d", value);
        std::fprintf(out, "\n");
        break;
    }
}

// frames must be above the frame of every event written, and state must be a single line, or Parse
// refuses the file.
void CInputRecording::WriteEnd(std::FILE* out, int frames, const std::string& state)
{
    std::fprintf(out, "%d end\n", frames);
    if (!state.empty())
        std::fprintf(out, "state %s\n", state.c_str());
}
