#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "math/Color.h"
#include "math/Vector.h"

// One statement line of a map or plan file: its words, read front to back (numbers in the
// C locale, whatever the process locale is), with what is wrong with them in `problem`
// for a message that names the line.
class CStatementLine {
public:
    static constexpr size_t kMaxNameLength = 63;

    int number = 0;
    std::vector<std::string_view> words;
    size_t next = 0;
    std::string problem;   // set by a failed read

    // Takes the line of text that starts at begin as this line, numbered one on from the
    // last: its words before any '#', without a final CR; begin moves to the next line.
    // False, with problem set, when the line is longer than maxLength characters.
    bool Take(const char* text, size_t size, size_t& begin, size_t maxLength);

    bool AtEnd() const { return next >= words.size(); }
    size_t Remaining() const { return words.size() - next; }

    bool Word(std::string_view& word, const char* what);
    // A number within +-limit.
    bool Float(float& value, const char* what, float limit);
    bool Int(int& value, const char* what, int low, int high);
    bool Vector(CVector& value, const char* what, float limit);
    bool Color(CColor& color, const char* what);
    // A texture name (letters, digits, '_', '-' and '.', at most kMaxNameLength), or '-'
    // for none, read as empty.
    bool TextureName(std::string& name, const char* what);
    // The first statement of a file, "NAME VERSION": whether keyword is name and the
    // version that follows is the one this program reads.
    bool Header(std::string_view keyword, const char* name, int version);
    // True when every word has been read.
    bool End();

    // A word as it may appear in a message: shortened, unprintable bytes shown as '?'.
    static std::string Shown(std::string_view word);
};
