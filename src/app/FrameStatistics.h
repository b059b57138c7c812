#pragma once

#include <vector>

// The spread of a run's frame times, in milliseconds. Percentiles are nearest-rank: the
// p-th is the smallest time that at least p % of the frames took no longer than, i.e.
// sorted[ceil(p / 100 * n) - 1]; so p50, p95 and p99 are always times of real frames.
struct CFrameStatistics {
    int frames = 0;
    double min = 0.0;
    double p50 = 0.0;
    double p95 = 0.0;
    double p99 = 0.0;
    double max = 0.0;
    double mean = 0.0;
    double framesPerSecond = 0.0;   // 1000 / mean; 0 when mean is 0

    // From the frames' times in any order; all zero for none. Sorts times.
    static CFrameStatistics Of(std::vector<double>& times);
    // The nearest-rank percentile p (0 < p <= 100) of times sorted ascending, not empty.
    static double Percentile(const std::vector<double>& sorted, double p);
};
