#pragma once

#include <cstdio>
#include <string>

// Prints "orvane: message" on standard error, for a run that fails; returns false.
inline bool TellError(const std::string& message)
{
    std::fprintf(stderr, "orvane: %s\n", message.c_str());
    return false;
}
