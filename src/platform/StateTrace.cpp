/*
 * Writes trace lines to standard output, gated by one cached environment lookup.
 */
#include "platform/StateTrace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

bool CStateTrace::IsEnabled()
{
    // Looked up once, on the first call; later changes go unnoticed.
    static const bool enabled = std::getenv("ORVANE_TRACE") != nullptr;
    return enabled;
}

void CStateTrace::Print(const char* format, ...)
{
    if (!IsEnabled())
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
