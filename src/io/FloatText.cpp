#include "io/FloatText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

void FloatText::Append(std::string& out, float value)
{
    char text[32];
#ifdef __cpp_lib_to_chars
    const std::to_chars_result result = std::to_chars(text, text + sizeof(text), value);
    out.append(text, result.ptr);
#else
    const int length = std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    out.append(text, length > 0 ? static_cast<size_t>(length) : 0);
#endif
}

std::from_chars_result FloatText::Read(const char* first, const char* last, float& value)
{
#ifdef __cpp_lib_to_chars
    return std::from_chars(first, last, value, std::chars_format::general);
#else
    // strtof skips leading space and reads hexadecimal, which from_chars does not.
    const bool hex = last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
    const bool signedHex = last - first >= 3 && first[0] == '-' && first[1] == '0' && (first[2] == 'x' || first[2] == 'X');
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+' || hex || signedHex)
        return std::from_chars_result{first, std::errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const float read = std::strtof(text.c_str(), &end);
    if (end == text.c_str())
        return std::from_chars_result{first, std::errc::invalid_argument};
    const char* const stop = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(read) || read == 0.0f))
        return std::from_chars_result{stop, std::errc::result_out_of_range};
    value = read;
    return std::from_chars_result{stop, std::errc()};
#endif
}
