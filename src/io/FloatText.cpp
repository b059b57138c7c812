/*
 * Chooses at compile time, by __cpp_lib_to_chars, between the charconv calls and the C library
 * pair, which is compiled either way and reports through the same from_chars_result.
 */
#include "io/FloatText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

void FloatText::Append(std::string& out, float value)
{
#ifdef __cpp_lib_to_chars
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof(text), value);
    out.append(text, result.ptr);
#else
    AppendThroughC(out, value);
#endif
}

std::from_chars_result FloatText::Read(const char* first, const char* last, float& value)
{
#ifdef __cpp_lib_to_chars
    return std::from_chars(first, last, value, std::chars_format::general);
#else
    return ReadThroughC(first, last, value);
#endif
}

void FloatText::AppendThroughC(std::string& out, float value)
{
    char text[32];
    // Nine digits with sign, point and exponent, such as -1.17549435e-38, take 15 characters, so
    // 32 never cut the text short.
    const int length = std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    out.append(text, length > 0 ? static_cast<size_t>(length) : 0);
}

std::from_chars_result FloatText::ReadThroughC(const char* first, const char* last, float& value)
{
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+')
        return std::from_chars_result{first, std::errc::invalid_argument};
    // strtof would read a hexadecimal number; from_chars's general format reads its "0".
    std::string text(first, last);
    // For "-0x1p3" zero is 1 and the text is cut to "-0", so the result is -0 and stop lands on
    // the 'x'.
    const size_t zero = text[0] == '-' ? 1 : 0;
    if (text.size() > zero + 1 && text[zero] == '0' && (text[zero + 1] == 'x' || text[zero + 1] == 'X'))
        text.resize(zero + 1);
    char* end = nullptr;
    errno = 0;
    const float read = std::strtof(text.c_str(), &end);
    if (end == text.c_str())
        return std::from_chars_result{first, std::errc::invalid_argument};
    const char* const stop = first + (end - text.c_str());
    // ERANGE may also come with a subnormal result, which is kept; only infinity or zero is
    // refused, and value then stays untouched.
    if (errno == ERANGE && (std::isinf(read) || read == 0.0f))
        return std::from_chars_result{stop, std::errc::result_out_of_range};
    value = read;
    return std::from_chars_result{stop, std::errc()};
}
