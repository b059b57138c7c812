#pragma once

#include <charconv>
#include <string>

// Floats to and from text without the locale: std::to_chars and std::from_chars where
// the C++ library has them for floating point (libstdc++), else through the C library in
// its "C" locale (emscripten's libc++, whose floating-point forms are missing).
namespace FloatText {

// Appends the shortest text that reads back as value (where std::to_chars is missing:
// nine significant digits, which read back as value too).
void Append(std::string& out, float value);
// Reads a float from [first, last) in the general format as std::from_chars does: no
// leading space or '+', no hexadecimal; result_out_of_range when the number overflows or
// underflows to zero.
std::from_chars_result Read(const char* first, const char* last, float& value);

}  // namespace FloatText
