#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"

namespace {

const std::string kProgram = std::string(ORVANE_BIN_DIR) + "/orvane";
// Every demo once and the portal demo on each map that ships.
const std::vector<std::string> kRuns = {"test-gl",      "spin-cube",    "rolling-ball", "click-screen", "decals",
                                        "portal-map 1", "portal-map 2", "portal-map 3", "portal-map 4"};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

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
    ASSERT_EQ(lines.size(), 5 + 1 + (1 + count) + 1 + (1 + count) + 1 + count) << run.out;
    EXPECT_EQ(lines[0], "orvane " ORVANE_VERSION " benchmark, GL offscreen, fixed renderer");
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
        const std::vector<double> t = Numbers(times.substr(kRuns[i].size()));
        ASSERT_EQ(t.size(), 8u) << times;
        EXPECT_EQ(t[0], 6.0);
        // min <= p50 <= p95 <= p99 <= max, and the mean within them (rounding keeps the order).
        for (int k = 1; k < 5; ++k)
            EXPECT_LE(t[k], t[k + 1]) << times;
        EXPECT_LE(t[1], t[6]);
        EXPECT_LE(t[6], t[5]);
        // Frames per second is 1000 / mean before both are rounded to their last decimal.
        const double fps = t[7];
        const double mean = t[6];
        EXPECT_LE((fps - 0.05) * (mean - 0.0005), 1000.0 + 1e-6) << times;
        EXPECT_GE((fps + 0.05) * (mean + 0.0005), 1000.0 - 1e-6) << times;

        const std::string& counts = lines[9 + count + i];
        ASSERT_EQ(counts.rfind(kRuns[i] + " ", 0), 0u) << counts;
        const std::vector<double> c = Numbers(counts.substr(kRuns[i].size()));
        ASSERT_EQ(c.size(), 6u) << counts;
        EXPECT_GT(c[5], 0.0) << "every frame draws";
        const bool portal = kRuns[i].rfind("portal-map", 0) == 0;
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
    const CProgramRun run = CProgramRun::Run(
        kProgram, {"--benchmark", "portal-map", "--map", "2", "--frames", "4", "--warmup", "0", "--size", "32x24",
                   "--format", "json"},
        "/", {}, {"LP_NUM_THREADS"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["program"], "orvane " ORVANE_VERSION);
    EXPECT_EQ(json["gl"]["mode"], "offscreen");
    EXPECT_EQ(json["gl"]["pipeline"], "fixed");
    EXPECT_FALSE(json["gl"]["renderer"].get<std::string>().empty());
    EXPECT_EQ(json["view"]["width"], 32);
    EXPECT_EQ(json["view"]["height"], 24);
    EXPECT_EQ(json["threads"], "2");   // the program's own choice when none is set
    EXPECT_EQ(json["warmupFrames"], 0);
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
    EXPECT_EQ(lines[1].rfind("decals,0,3,", 0), 0u);
}

}  // namespace
