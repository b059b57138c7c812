/*
 * Sorts the frame times once and reads the extremes and percentiles from the sorted order. Of has
 * to sort before it calls Percentile, which indexes the list as it stands and does not test for an
 * empty one.
 */
#include "app/FrameStatistics.h"

#include <algorithm>
#include <cmath>

CFrameStatistics CFrameStatistics::Of(std::vector<double>& times)
{
    CFrameStatistics statistics;
    if (times.empty())
        return statistics;
    std::sort(times.begin(), times.end());
    statistics.frames = static_cast<int>(times.size());
    statistics.min = times.front();
    statistics.p50 = Percentile(times, 50.0);
    statistics.p95 = Percentile(times, 95.0);
    statistics.p99 = Percentile(times, 99.0);
    statistics.max = times.back();
    double sum = 0.0;
    for (double time : times)
        sum += time;
    statistics.mean = sum / static_cast<double>(times.size());
    statistics.framesPerSecond = statistics.mean > 0.0 ? 1000.0 / statistics.mean : 0.0;
    return statistics;
}

double CFrameStatistics::Percentile(const std::vector<double>& sorted, double p)
{
    const double count = static_cast<double>(sorted.size());
    // The rank is computed on whole hundredths so that 95 % of 20 frames is rank 19
    // exactly, not 19.000000000000004 (which would round up to 20).
    const double rank = std::ceil(std::round(p * count) / 100.0);
    // With 20 times and p = 99, 1980 / 100 = 19.8 rounds up to rank 20, index 19. A rank below 1
    // takes the first time, and the min keeps the index inside the list.
    const size_t index = rank < 1.0 ? 0 : std::min(sorted.size(), static_cast<size_t>(rank)) - 1;
    return sorted[index];
}
