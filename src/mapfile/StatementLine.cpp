/*
 * Cuts a text buffer into lines and each line into words, then converts the words one by one into
 * numbers, vectors, colours and names. Take fills words and rewinds next; the readers advance next
 * through Word, so they must be called in the order the words stand in. The words are views into
 * the caller's text, which has to outlive them. A failed read sets problem and returns false, but
 * a later success does not clear problem, so the return value is what tells the outcome.
 */
#include "mapfile/StatementLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "io/FloatText.h"

namespace {

constexpr size_t kShownWordLength = 24;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

} // namespace

// A word of 24 characters is shown whole; one of 25 is cut to 24 and followed by the dots.
std::string CStatementLine::Shown(std::string_view word)
{
    std::string shown;
    for (size_t i = 0; i < word.size() && i < kShownWordLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        shown += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (word.size() > kShownWordLength)
        shown += "...";
    return "'" + shown + "'";
}

bool CStatementLine::Take(const char* text, size_t size, size_t& begin, size_t maxLength)
{
    const char* newline = static_cast<const char*>(std::memchr(text + begin, '\n', size - begin));
    const size_t end = newline != nullptr ? static_cast<size_t>(newline - text) : size;
    ++number;
    words.clear();
    next = 0;
    // The length includes any comment and CR. On failure begin stays where it was, so another call
    // would take the same line again, though number has already moved on.
    if (end - begin > maxLength) {
        problem = "line longer than " + std::to_string(maxLength) + " characters";
        return false;
    }
    std::string_view content(text + begin, end - begin);
    // When the last line has no newline, end is size and begin becomes size + 1. The caller must
    // check begin against size before calling again, because size - begin would wrap.
    begin = end + 1;
    const size_t comment = content.find('#');
    if (comment != std::string_view::npos)
        content = content.substr(0, comment);
    if (!content.empty() && content.back() == '\r')
        content.remove_suffix(1);
    for (size_t i = 0; i < content.size();) {
        while (i < content.size() && IsBlank(content[i]))
            ++i;
        const size_t start = i;
        while (i < content.size() && !IsBlank(content[i]))
            ++i;
        if (i > start)
            words.push_back(content.substr(start, i - start));
    }
    return true;
}

bool CStatementLine::Word(std::string_view& word, const char* what)
{
    if (AtEnd()) {
        problem = std::string("missing ") + what;
        return false;
    }
    word = words[next++];
    return true;
}

bool CStatementLine::Float(float& value, const char* what, float limit)
{
    std::string_view word;
    if (!Word(word, what))
        return false;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // Skipping one plus makes +2.5 read like 2.5. Int has no such step, and std::from_chars
    // rejects a plus there.
    if (first != last && *first == '+')
        ++first;
    const std::from_chars_result result = FloatText::Read(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        problem = std::string(what) + " " + Shown(word) + " is out of range";
        return false;
    }
    if (result.ec != std::errc() || result.ptr != last) {
        problem = std::string(what) + ": expected a number, found " + Shown(word);
        return false;
    }
    // This has to come before the limit test: a comparison with NaN is false, so NaN would pass as
    // within the limit.
    if (!std::isfinite(value)) {
        problem = std::string(what) + " is not finite";
        return false;
    }
    if (std::fabs(value) > limit) {
        problem = std::string(what) + " " + Shown(word) + " is out of range (at most " +
                  std::to_string(static_cast<long>(limit)) + " in size)";
        return false;
    }
    return true;
}

bool CStatementLine::Int(int& value, const char* what, int low, int high)
{
    std::string_view word;
    if (!Word(word, what))
        return false;
    const char* last = word.data() + word.size();
    const std::from_chars_result result = std::from_chars(word.data(), last, value);
    // The bounds are inclusive and are compared only when the whole word was a number. For 0 to
    // 255, 300 is reported as out of range, while 300x is reported as not a whole number.
    if (result.ec == std::errc::result_out_of_range ||
        (result.ec == std::errc() && result.ptr == last && (value < low || value > high))) {
        problem = std::string(what) + " " + Shown(word) + " is out of range (" + std::to_string(low) + " to " +
                  std::to_string(high) + ")";
        return false;
    }
    // For 12.5 the conversion stops at the dot with the value 12, so ptr falls short of last and
    // the word is refused.
    if (result.ec != std::errc() || result.ptr != last) {
        problem = std::string(what) + ": expected a whole number, found " + Shown(word);
        return false;
    }
    return true;
}

bool CStatementLine::Vector(CVector& value, const char* what, float limit)
{
    const std::string base(what);
    // The chain stops at the first component that fails, so problem names that one; components
    // read before it have already been written to value.
    return Float(value.x, (base + " x").c_str(), limit) && Float(value.y, (base + " y").c_str(), limit) &&
           Float(value.z, (base + " z").c_str(), limit);
}

bool CStatementLine::Color(CColor& color, const char* what)
{
    // The channels go into locals first, so color keeps its old value when any of the three fails.
    int r = 0, g = 0, b = 0;
    const std::string base(what);
    if (!Int(r, (base + " red").c_str(), 0, 255) || !Int(g, (base + " green").c_str(), 0, 255) ||
        !Int(b, (base + " blue").c_str(), 0, 255))
        return false;
    color = CColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    return true;
}

bool CStatementLine::TextureName(std::string& name, const char* what)
{
    std::string_view word;
    if (!Word(word, what))
        return false;
    // Tested before the character check, since '-' is an allowed name character and would
    // otherwise be stored as a name.
    if (word == "-") {
        name.clear();
        return true;
    }
    if (word.size() > kMaxNameLength || !std::all_of(word.begin(), word.end(), IsNameCharacter)) {
        problem = "texture name " + Shown(word) + ": letters, digits, '_', '-' and '.' only, at most " +
                  std::to_string(kMaxNameLength);
        return false;
    }
    name = std::string(word);
    return true;
}

bool CStatementLine::Header(std::string_view keyword, const char* name, int version)
{
    // Only the version is taken from the line here, so next must already stand on the word after
    // the keyword.
    if (keyword != name) {
        problem = std::string("expected '") + name + " " + std::to_string(version) +
                  "' before anything else, found " + Shown(keyword);
        return false;
    }
    int read = 0;
    // Any non-negative version is let through, so that a different one gets the message below,
    // which names the supported version, and not a range error.
    if (!Int(read, "format version", 0, std::numeric_limits<int>::max()))
        return false;
    if (read != version) {
        problem = "format version " + std::to_string(read) + " is not supported (this program reads " +
                  std::to_string(version) + ")";
        return false;
    }
    return true;
}

// Names only the first surplus word and leaves next on it.
bool CStatementLine::End()
{
    if (AtEnd())
        return true;
    problem = "unexpected " + Shown(words[next]) + " at the end of the line";
    return false;
}
