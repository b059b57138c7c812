/*
 * Checks that the text, JSON and CSV forms of one benchmark report agree. A fixed two-row report
 * is written to memory in each format and taken apart again: JSON by a parser, text by line
 * position and words, CSV by a small field splitter. The parsed JSON then serves as the reference,
 * rounded the way the table prints it for the text and compared exactly for the CSV.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BenchmarkReport.h"

namespace {

std::string Written(const CBenchmarkReport& report, BenchmarkFormat format)
{
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    report.Write(stream, format);
    // The stream must be closed before buffer and size are read, since open_memstream only settles
    // them on a flush or close. The buffer then belongs to the caller and is released with free.
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

std::string Printed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Blank lines stay in the result as empty strings, which the fixed line indexes in the test
    // rely on. A newline at the very end adds no extra entry.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The words of a line after its first `skip` columns (the run's name may hold a space).
std::vector<std::string> Words(const std::string& line, size_t skip)
{
    // A skip equal to the line's length gives no words; a larger one makes substr throw.
    std::istringstream in(line.substr(skip));
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// One CSV record's fields, quotes undone.
std::vector<std::string> CsvFields(const std::string& line)
{
    // Starting with one empty field means n separating commas give n + 1 fields, including empty
    // ones at either end.
    std::vector<std::string> fields(1);
    bool quoted = false;
    // A doubled quote inside quotes stands for one quote character, and the extra ++i steps over
    // its second half. Any other quote only toggles the quoted state, in which commas are ordinary
    // text: "Vendor ""Q"", Inc." comes back as the single field Vendor "Q", Inc.
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

CBenchmarkReport SampleReport()
{
    CBenchmarkReport report;
    // The vendor holds quotes and a comma and the renderer a backslash and a comma, so both JSON
    // escaping and CSV quoting are exercised.
    report.setup = {"orvane 9.8.7", "offscreen", "shader", "Vendor \"Q\", Inc.", "render\\er, 8 threads",
                    "4.5 Mesa", 64, 48, "2", 7, 20};
    CBenchmarkReport::Row test;
    test.demo = "test-gl";
    test.firstFrame = 12.3456789;
    // Several values lie just beside a rounding step of three decimals: 0.0004999 prints as 0.000
    // and 0.0025001 as 0.003.
    test.times = {3, 0.0004999, 0.0015, 0.0025001, 1.23456789, 2.5, 0.8765432, 1140.8449};
    test.drawCalls = 6.0;
    CBenchmarkReport::Row portal;
    portal.demo = "portal-map";
    portal.map = 2;
    portal.firstFrame = 30.5;
    // 9.99951 rounds up to 10.000, which also makes the printed number one character wider.
    portal.times = {300, 2.1, 3.0649999, 5.2284, 6.38900001, 9.99951, 3.2468, 307.9};
    portal.sectorsVisited = 12.04;
    portal.walks = 12.05;
    portal.mirrorPasses = 3.0;
    portal.lightPasses = 17.95;
    portal.framebufferBinds = 10.0;
    portal.drawCalls = 246.666;
    report.rows = {test, portal};
    return report;
}

TEST(BenchmarkReport, JsonAndCsvCarryTheNumbersTheTextTableShows)
{
    const CBenchmarkReport report = SampleReport();
    const nlohmann::json json = nlohmann::json::parse(Written(report, BenchmarkFormat::kJson));
    EXPECT_EQ(json["program"], "orvane 9.8.7");
    EXPECT_EQ(json["gl"]["vendor"], report.setup.vendor);
    EXPECT_EQ(json["gl"]["pipeline"], "shader");
    EXPECT_EQ(json["gl"]["renderer"], report.setup.renderer);
    EXPECT_EQ(json["view"]["width"], 64);
    EXPECT_EQ(json["threads"], "2");
    EXPECT_EQ(json["warmupFrames"], 7);
    ASSERT_EQ(json["runs"].size(), 2u);

    const std::vector<std::string> text = Lines(Written(report, BenchmarkFormat::kText));
    // Fatal on a mismatch, because the fixed indexes below reach up to text[15]: time rows at 7
    // and 8, count rows at 11 and 12, first-frame lines at 14 and 15.
    ASSERT_EQ(text.size(), 16u);
    EXPECT_EQ(text[0], "orvane 9.8.7 benchmark, GL offscreen, shader renderer");
    EXPECT_EQ(text[1], "GL vendor    Vendor \"Q\", Inc.");
    EXPECT_EQ(text[4], "view 64x48, LP_NUM_THREADS 2, 7 warm-up frames, clock stepped 20 ms a frame");
    EXPECT_EQ(text[6].substr(0, 12), "ms per frame");
    EXPECT_EQ(text[10].substr(0, 9), "per frame");
    const std::vector<std::string> csv = Lines(Written(report, BenchmarkFormat::kCsv));
    ASSERT_EQ(csv.size(), 3u);
    const std::vector<std::string> header = CsvFields(csv[0]);

    // The order matters: entry k is matched with the k-th time column of the text table, and
    // countKeys likewise with the count columns.
    const char* const timeKeys[] = {"min", "p50", "p95", "p99", "max", "mean"};
    const char* const countKeys[] = {"sectorsVisited", "walks",           "mirrorPasses",
                                     "lightPasses",    "framebufferBinds", "drawCalls"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const nlohmann::json& run = json["runs"][i];
        const std::string name = CBenchmarkReport::RunName(report.rows[i]);
        // The time table: frames, six times, frames per second.
        ASSERT_EQ(text[7 + i].substr(0, name.size() + 1), name + " ");
        const std::vector<std::string> times = Words(text[7 + i], name.size());
        ASSERT_EQ(times.size(), 8u);
        EXPECT_EQ(times[0], std::to_string(run["frames"].get<int>()));
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(times[1 + k], Printed("%.3f", run["frameMs"][timeKeys[k]].get<double>())) << timeKeys[k];
        EXPECT_EQ(times[7], Printed("%.1f", run["framesPerSecond"].get<double>()));
        // The counts per frame.
        const std::vector<std::string> counts = Words(text[11 + i], name.size());
        ASSERT_EQ(counts.size(), 6u);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(counts[k], Printed("%.1f", run["perFrame"][countKeys[k]].get<double>())) << countKeys[k];
        // The first frame's line.
        EXPECT_EQ(Words(text[14 + i], 12 + name.size()),
                  (std::vector<std::string>{Printed("%.3f", run["firstFrameMs"].get<double>()), "ms"}));
        EXPECT_EQ(run["demo"], report.rows[i].demo);
        // Map 0 counts as having no map and must appear as null, while the second row's map 2 must
        // not.
        EXPECT_EQ(run["map"].is_null(), report.rows[i].map == 0);

        // CSV: every digit of the same values.
        const std::vector<std::string> fields = CsvFields(csv[1 + i]);
        // A comma left unquoted in the vendor or renderer would split that field and make the
        // record longer than the header.
        ASSERT_EQ(fields.size(), header.size());
        // Finds a value by its header name, so the test does not depend on column order. An
        // unknown name records a failure and yields an empty string, letting the remaining checks
        // run.
        auto field = [&](const char* column) {
            for (size_t f = 0; f < header.size(); ++f)
                if (header[f] == column)
                    return fields[f];
            ADD_FAILURE() << "no column " << column;
            return std::string();
        };
        // Compared without tolerance: the CSV digits must read back as the very same double that
        // the JSON holds.
        EXPECT_EQ(std::strtod(field("min_ms").c_str(), nullptr), run["frameMs"]["min"].get<double>());
        EXPECT_EQ(std::strtod(field("p99_ms").c_str(), nullptr), run["frameMs"]["p99"].get<double>());
        EXPECT_EQ(std::strtod(field("draw_calls").c_str(), nullptr), run["perFrame"]["drawCalls"].get<double>());
        EXPECT_EQ(field("vendor"), report.setup.vendor);
        EXPECT_EQ(field("renderer"), report.setup.renderer);
        EXPECT_EQ(field("demo"), report.rows[i].demo);
    }
    // JSON holds the measured values themselves.
    EXPECT_EQ(json["runs"][0]["frameMs"]["min"].get<double>(), 0.0004999);
    // Compared with literals because the loop only sets the number formats against each other: if
    // JSON and CSV both held 246.7, every check there would still pass, but this one would not.
    EXPECT_EQ(json["runs"][1]["perFrame"]["drawCalls"].get<double>(), 246.666);
}

}  // namespace
