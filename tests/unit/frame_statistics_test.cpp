#include <gtest/gtest.h>

#include <vector>

#include "app/FrameStatistics.h"

namespace {

// Nearest rank: the p-th percentile of n sorted times is the one at rank ceil(p n / 100).
TEST(FrameStatistics, PercentilesAreTheNearestRanksOfAHandWorkedTable)
{
    struct Case {
        std::vector<double> times;   // in the order the frames came
        double min, p50, p95, p99, max, mean;
    };
    const Case cases[] = {
        // one frame: every statistic is that frame
        {{7.0}, 7.0, 7.0, 7.0, 7.0, 7.0, 7.0},
        // n = 2: p50 rank 1, p95 and p99 rank 2
        {{4.0, 2.0}, 2.0, 2.0, 4.0, 4.0, 4.0, 3.0},
        // n = 5 (sorted 1 2 3 4 10): p50 rank 3 (2.5 up), p95 rank 5 (4.75 up), p99 rank 5
        {{10.0, 1.0, 4.0, 2.0, 3.0}, 1.0, 3.0, 10.0, 10.0, 10.0, 4.0},
        // n = 20, times 1..20 shuffled: p50 rank 10, p95 rank 19 exactly (no round-up to 20), p99 rank 20
        {{20, 3, 17, 1, 9, 12, 5, 14, 19, 2, 8, 16, 11, 4, 18, 7, 13, 6, 15, 10}, 1, 10, 19, 20, 20, 10.5},
        // n = 100, times 1..100: p50 50, p95 95, p99 99
        {{}, 1, 50, 95, 99, 100, 50.5},
        // n = 101, times 1..101: p50 rank 51 (50.5 up), p95 rank 96 (95.95 up), p99 rank 100 (99.99 up)
        {{}, 1, 51, 96, 100, 101, 51},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SCOPED_TRACE(i);
        std::vector<double> times = cases[i].times;
        if (times.empty())
            for (int t = (i == 4 ? 100 : 101); t >= 1; --t)
                times.push_back(t);
        const CFrameStatistics statistics = CFrameStatistics::Of(times);
        EXPECT_EQ(statistics.frames, static_cast<int>(times.size()));
        EXPECT_EQ(statistics.min, cases[i].min);
        EXPECT_EQ(statistics.p50, cases[i].p50);
        EXPECT_EQ(statistics.p95, cases[i].p95);
        EXPECT_EQ(statistics.p99, cases[i].p99);
        EXPECT_EQ(statistics.max, cases[i].max);
        EXPECT_DOUBLE_EQ(statistics.mean, cases[i].mean);
        EXPECT_DOUBLE_EQ(statistics.framesPerSecond, 1000.0 / cases[i].mean);
    }
    std::vector<double> none;
    const CFrameStatistics empty = CFrameStatistics::Of(none);
    EXPECT_EQ(empty.frames, 0);
    EXPECT_EQ(empty.framesPerSecond, 0.0);
}

}  // namespace
