#pragma once

#include <charconv>
#include <string>

// Floats to and from text without the locale: std::to_chars and std::from_chars where
// the C++ library has them for floating point (libstdc++), else the C library's forms
// below (emscripten's libc++, whose floating-point to_chars and from_chars are missing).
namespace FloatText {

// Appends the shortest text that reads back as value.
void Append(std::string& out, float value);
// Reads a float from [first, last) in the general format as std::from_chars does: no
// leading space or '+'; "0x1p3" reads as 0 up to the 'x'; result_out_of_range when the
// number overflows or underflows to zero.
std::from_chars_result Read(const char* first, const char* last, float& value);

// The same through the C library in its "C" locale: nine significant digits (which read
// back as value), and strtof held to from_chars's rules.
void AppendThroughC(std::string& out, float value);
std::from_chars_result ReadThroughC(const char* first, const char* last, float& value);

}  // namespace FloatText
