/*
 * Polls a condition against a steady-clock end time; the condition is tested before the clock, so
 * even a zero limit evaluates it once.
 */
#include "Deadline.h"

#include <thread>

namespace {
constexpr std::chrono::milliseconds kPollInterval{5};
}

bool CDeadline::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}
