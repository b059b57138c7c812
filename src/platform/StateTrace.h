#pragma once

// Test hook: with the environment variable ORVANE_TRACE set, the program writes its
// visible state (control states, message texts) as lines to standard output. Without
// it nothing is written.
class CStateTrace {
public:
    static bool IsEnabled();
    // One line, printf-formatted, newline added, flushed at once; nothing when disabled.
    static void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
};
