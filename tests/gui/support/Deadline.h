#pragma once

#include <chrono>
#include <functional>

// Waits for conditions with a deadline instead of fixed sleeps. The limit is generous
// for a loaded two-core machine; a condition that holds returns at once.
class CDeadline {
public:
    static constexpr std::chrono::milliseconds kDefault{30000};

    // Polls condition every few milliseconds until it holds (true) or time runs out.
    static bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = kDefault);
};
