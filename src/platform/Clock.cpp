/*
 * Samples the steady clock, which changes to the system time do not move.
 */
#include "platform/Clock.h"

#include <chrono>

uint32_t GetMilliseconds()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, which wrap about every 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
