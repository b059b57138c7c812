#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/RenderProgress.h"

namespace {

// What the progress writes for updates at (frames, seconds), then Finish.
std::string Written(bool terminal, const std::vector<std::pair<int, double>>& updates, int total = 200)
{
    std::FILE* out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    if (!out)
        return "";
    CRenderProgress progress(total, out, terminal);
    for (const auto& update : updates)
        progress.Update(update.first, update.second);
    progress.Finish();
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

TEST(RenderProgress, ShowsOneLineOnATerminalOnceASecondHasPassed)
{
    struct Case {
        bool terminal;
        std::vector<std::pair<int, double>> updates;
        std::string written;
    };
    const Case cases[] = {
        // Within the first second: nothing at all.
        {true, {{1, 0.0}, {50, 0.5}, {199, 0.99}}, ""},
        // Not a terminal: nothing, however long.
        {false, {{10, 1.5}, {100, 30.0}}, ""},
        // The line after a second, rewritten no more often than every half second, and
        // ended at 100 %.
        {true, {{10, 0.9}, {20, 1.0}, {30, 1.2}, {40, 1.5}, {50, 1.9}, {60, 2.1}},
         "\rorvane: frame 20 of 200 (10%)\rorvane: frame 40 of 200 (20%)\rorvane: frame 60 of 200 (30%)"
         "\rorvane: frame 200 of 200 (100%)\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.terminal, c.updates), c.written);
    // Percentages round down and large counts do not overflow.
    EXPECT_EQ(Written(true, {{99999, 5.0}}, 100000),
              "\rorvane: frame 99999 of 100000 (99%)\rorvane: frame 100000 of 100000 (100%)\n");
}

}  // namespace
