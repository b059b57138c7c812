/*
 * Runs the built program with --benchmark as a child process and checks its text, JSON and CSV
 * reports and the file of single frame times. Text output is cut into lines by Lines and table
 * rows into values by Numbers, so the checks rest on row positions worked out from the number of
 * runs. Timings differ from one run to the next, so the tests look at order, at relations between
 * columns and at agreement between report and file instead of fixed times. The last test covers a
 * times file that cannot be written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "ScratchFolder.h"

namespace {

const std::string kProgram = std::string(ORVANE_BIN_DIR) + "/orvane";
// Every demo once and the portal demo on each map that ships.
const std::vector<std::string> kRuns = {"test-gl",      "spin-cube",    "rolling-ball", "click-screen", "decals",
                                        "portal-map 1", "portal-map 2", "portal-map 3", "portal-map 4"};

// getline drops the line ends, and a newline at the very end adds no empty entry. Blank lines in
// between stay as empty strings, which the callers' line numbers count on.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Extraction stops at the first token that is not a number: "6 1.5 x 2" gives {6, 1.5}. Stray text
// in a row therefore shortens the result, and the callers' size checks catch it.
std::vector<double> Numbers(const std::string& text)
{
    std::istringstream in(text);
    std::vector<double> numbers;
    for (double number; in >> number;)
        numbers.push_back(number);
    return numbers;
}

TEST(Benchmark, TextNamesTheDriverAndGivesTheSpreadAndCountsOfEveryRun)
{
    const CProgramRun run = CProgramRun::Run(
        kProgram, {"--benchmark", "--frames", "6", "--warmup", "2", "--size", "64x48"}, "/", {"LP_NUM_THREADS=3"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    const size_t count = kRuns.size();
    // Five heading lines, a separator, the times table with its heading, a separator, the counts
    // table with its heading, a separator, then one first-frame line a run. For nine runs that is
    // 5 + 1 + 10 + 1 + 10 + 1 + 9 = 37. The test must stop here on a mismatch, since the indices
    // below would run past the end.
    ASSERT_EQ(lines.size(), 5 + 1 + (1 + count) + 1 + (1 + count) + 1 + count) << run.out;
    EXPECT_EQ(lines[0], "orvane " ORVANE_VERSION " benchmark, GL offscreen, fixed renderer");
    // rfind with position 0 can match only at the start, so it serves as a starts-with test here
    // and below. The label takes 13 characters; a longer line has a vendor name after it.
    EXPECT_EQ(lines[1].rfind("GL vendor    ", 0), 0u);
    EXPECT_GT(lines[1].size(), 13u);
    EXPECT_EQ(lines[2].rfind("GL renderer  ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("GL version   ", 0), 0u);
    EXPECT_EQ(lines[4], "view 64x48, LP_NUM_THREADS 3, 2 warm-up frames, clock stepped 20 ms a frame");
    EXPECT_EQ(lines[6], "ms per frame   frames      min      p50      p95      p99      max     mean  frames/s");
    EXPECT_EQ(lines[8 + count], "per frame       sectors    walks  mirrors   lights fb binds    draws");
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(kRuns[i]);
        const std::string& times = lines[7 + i];
        ASSERT_EQ(times.rfind(kRuns[i] + " ", 0), 0u) << times;
        // The run's name is cut off first: its leading word would end the parse at once, and the
        // map number in "portal-map 2" is not a column.
        const std::vector<double> t = Numbers(times.substr(kRuns[i].size()));
        ASSERT_EQ(t.size(), 8u) << times;
        // The warm-up frames are left out of the count: 6 is the --frames value alone.
        EXPECT_EQ(t[0], 6.0);
        // min <= p50 <= p95 <= p99 <= max, and the mean within them (rounding keeps the order).
        for (int k = 1; k < 5; ++k)
            EXPECT_LE(t[k], t[k + 1]) << times;
        EXPECT_LE(t[1], t[6]);
        EXPECT_LE(t[6], t[5]);
        // Frames per second is 1000 / mean before both are rounded to their last decimal.
        const double fps = t[7];
        const double mean = t[6];
        // One printed decimal can be off by 0.05 and three by 0.0005, so the smallest possible
        // product must not exceed 1000 and the largest not fall below it. A mean of 0.3333 ms
        // prints as 0.333 and 3000.3: the bounds are about 997.6 and 1000.6. The 1e-6 absorbs
        // floating-point error.
        EXPECT_LE((fps - 0.05) * (mean - 0.0005), 1000.0 + 1e-6) << times;
        EXPECT_GE((fps + 0.05) * (mean + 0.0005), 1000.0 - 1e-6) << times;

        const std::string& counts = lines[9 + count + i];
        ASSERT_EQ(counts.rfind(kRuns[i] + " ", 0), 0u) << counts;
        const std::vector<double> c = Numbers(counts.substr(kRuns[i].size()));
        ASSERT_EQ(c.size(), 6u) << counts;
        EXPECT_GT(c[5], 0.0) << "every frame draws";
        const bool portal = kRuns[i].rfind("portal-map", 0) == 0;
        // Comparing two truth values makes this fail both ways: for a portal run without sectors
        // and for another demo that reports some.
        EXPECT_EQ(c[0] > 0.0, portal) << "only the portal demo traverses";
        if (kRuns[i] == "portal-map 2") {
            EXPECT_GT(c[2], 0.0) << "map 2's start view holds a mirror";
        }

        const std::string& first = lines[10 + 2 * count + i];
        EXPECT_EQ(first.rfind("first frame " + kRuns[i] + " ", 0), 0u) << first;
        EXPECT_EQ(first.substr(first.size() - 3), " ms");
    }
}

TEST(Benchmark, JsonAndCsvHoldTheSameRuns)
{
    // LP_NUM_THREADS stands in the last list as a bare name, without a value. The threads check
    // below needs it unset in the program, or a setting from the tester's own shell would show up
    // there.
    const CProgramRun run = CProgramRun::Run(
        kProgram, {"--benchmark", "portal-map", "--map", "2", "--frames", "4", "--warmup", "0", "--size", "32x24",
                   "--format", "json"},
        "/", {}, {"LP_NUM_THREADS"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // parse throws on malformed text, which fails the test; checking the exit status first gives
    // the program's own message instead.
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["program"], "orvane " ORVANE_VERSION);
    EXPECT_EQ(json["gl"]["mode"], "offscreen");
    EXPECT_EQ(json["gl"]["pipeline"], "fixed");
    EXPECT_FALSE(json["gl"]["renderer"].get<std::string>().empty());
    EXPECT_EQ(json["view"]["width"], 32);
    EXPECT_EQ(json["view"]["height"], 24);
    EXPECT_EQ(json["threads"], "2");   // the program's own choice when none is set
    EXPECT_EQ(json["warmupFrames"], 0);
    // Must hold before element 0 is taken: indexing a constant JSON array is not range checked.
    ASSERT_EQ(json["runs"].size(), 1u);
    const nlohmann::json& portal = json["runs"][0];
    EXPECT_EQ(portal["demo"], "portal-map");
    EXPECT_EQ(portal["map"], 2);
    EXPECT_EQ(portal["frames"], 4);
    EXPECT_LE(portal["frameMs"]["min"].get<double>(), portal["frameMs"]["p50"].get<double>());
    EXPECT_GT(portal["perFrame"]["mirrorPasses"].get<double>(), 0.0);
    EXPECT_GT(portal["perFrame"]["drawCalls"].get<double>(), 0.0);

    const CProgramRun csv = CProgramRun::Run(
        kProgram, {"--benchmark", "decals", "--frames", "3", "--size", "32x24", "--format", "csv"}, "/");
    ASSERT_EQ(csv.exitStatus, 0) << csv.err;
    const std::vector<std::string> lines = Lines(csv.out);
    ASSERT_EQ(lines.size(), 2u) << csv.out;
    EXPECT_EQ(lines[0].rfind("demo,map,frames,first_ms,min_ms,", 0), 0u);
    // No --map was given, and the map column then holds 0.
    EXPECT_EQ(lines[1].rfind("decals,0,3,", 0), 0u);
}

// The nearest-rank percentile p of sorted times, computed afresh for the comparison.
double NearestRank(const std::vector<double>& sorted, int p)
{
    // Adding 99 before the division rounds up. For 7 times, p 50 gives 449 / 100 = 4, the fourth
    // smallest; p 95 gives 764 / 100 = 7 and p 99 gives 792 / 100 = 7, both the largest.
    const size_t rank = (static_cast<size_t>(p) * sorted.size() + 99) / 100;
    // Ranks count from 1. The lower bound keeps p = 0 from wrapping the index below zero; the list
    // itself must not be empty.
    return sorted[std::max<size_t>(rank, 1) - 1];
}

TEST(Benchmark, FrameTimesFileHoldsEveryMeasuredFrameAndTheTablesSpread)
{
    const CScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string path = folder / "times.csv";
    {
        // A longer file there before: it is replaced whole.
        std::ofstream old(path);
        // If the program wrote over the start of this file without cutting it, x's would remain
        // after the last row and fail the field check below.
        old << std::string(100000, 'x') << "\n";
    }
    const CProgramRun run = CProgramRun::Run(
        kProgram, {"--benchmark", "portal-map", "--frames", "7", "--warmup", "3", "--size", "48x32", "--format", "json",
                   "--frame-times", "times.csv"},
        folder.path);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);

    std::istringstream file(folder.Read("times.csv"));
    std::string header;
    std::getline(file, header);
    EXPECT_EQ(header, "demo,map,frame,ms");
    // Each run's times in the order of their frame numbers.
    std::map<std::pair<std::string, int>, std::vector<std::pair<int, double>>> runs;
    // The map sorts its keys, so the order in which runs first appear in the file is kept apart,
    // to be matched with the JSON rows by index.
    std::vector<std::pair<std::string, int>> order;
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::string demo, map, frame, ms;
        // The first three fields end at a comma and the last at the end of the line; a row with
        // fewer fields stops the test.
        ASSERT_TRUE(std::getline(fields, demo, ',') && std::getline(fields, map, ',') &&
                    std::getline(fields, frame, ',') && std::getline(fields, ms))
            << line;
        const std::pair<std::string, int> key(demo, std::stoi(map));
        // Looked up before the append below, because operator[] creates the entry.
        if (runs.find(key) == runs.end())
            order.push_back(key);
        runs[key].emplace_back(std::stoi(frame), std::stod(ms));
    }
    ASSERT_EQ(order.size(), json["runs"].size());
    for (size_t i = 0; i < order.size(); ++i) {
        const nlohmann::json& row = json["runs"][i];
        SCOPED_TRACE(order[i].first + " " + std::to_string(order[i].second));
        EXPECT_EQ(order[i].first, row["demo"]);
        EXPECT_EQ(order[i].second, row["map"].get<int>());
        const std::vector<std::pair<int, double>>& frames = runs[order[i]];
        ASSERT_EQ(frames.size(), row["frames"].get<size_t>());
        // The file holds the 7 measured frames of a run, numbered 4 to 10.
        ASSERT_EQ(frames.size(), 7u);
        std::vector<double> sorted;
        double sum = 0.0;
        for (size_t k = 0; k < frames.size(); ++k) {
            // The first frame is 0, the warm-up frames 1 to 3: the measured ones follow.
            EXPECT_EQ(frames[k].first, 4 + static_cast<int>(k));
            sorted.push_back(frames[k].second);
            sum += frames[k].second;
        }
        // Sorted after the loop has checked the frame numbers, which depend on the file's own
        // order.
        std::sort(sorted.begin(), sorted.end());
        const nlohmann::json& ms = row["frameMs"];
        // Every digit is written, so the same doubles come back.
        EXPECT_EQ(ms["min"].get<double>(), sorted.front());
        EXPECT_EQ(ms["p50"].get<double>(), NearestRank(sorted, 50));
        EXPECT_EQ(ms["p95"].get<double>(), NearestRank(sorted, 95));
        EXPECT_EQ(ms["p99"].get<double>(), NearestRank(sorted, 99));
        EXPECT_EQ(ms["max"].get<double>(), sorted.back());
        // Summed in another order: equal but for the last bits.
        EXPECT_NEAR(ms["mean"].get<double>(), sum / 7.0, 1e-12 * sum);
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"times.csv"}) << "no file left beside it";
}

TEST(Benchmark, FrameTimesFileThatCannotBeWrittenStopsTheRunBeforeItStarts)
{
    const CScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    // The scratch folder's own path is given as the file name: it exists but cannot be written as
    // a file.
    const CProgramRun run = CProgramRun::Run(
        kProgram, {"--benchmark", "test-gl", "--frames", "2", "--size", "16x16", "--frame-times", folder.path}, "/");
    // Status 1, not the 2 of a mistaken command line: the arguments are well formed and the path
    // is what fails.
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "") << "nothing measured";
    EXPECT_EQ(run.err, "orvane: cannot write " + folder.path + ": not a regular file\n");
    EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
