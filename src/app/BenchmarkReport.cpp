/*
 * Writes one filled-in benchmark report to a stdio stream as a text table, CSV or JSON. Write
 * picks the writer for the format and flushes the stream afterwards. The writers read the shared
 * setup and walk the rows in order, changing neither, and each spells out its fields by hand, so a
 * new value has to be added to each of them, in the same place in the heading and in the
 * arguments. The single frame times go out through a separate method, to a stream the caller
 * chooses. The two helpers at the top escape strings for JSON and CSV.
 */
#include "app/BenchmarkReport.h"

namespace {

// A JSON string: quotes, backslashes and control characters escaped.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    // Read as unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not come out negative and
    // fall under the control characters; they are copied unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text)
{
    // Plain text, the empty string included, goes out without quotes.
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string quoted = "\"";
    // A quote inside the field is doubled: a,"b" becomes "a,""b""".
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

void CBenchmarkReport::Write(std::FILE* out, BenchmarkFormat format) const
{
    // There is no default case: a further format would print nothing until it gets its own case
    // here.
    switch (format) {
    case BenchmarkFormat::kText:
        WriteText(out);
        break;
    case BenchmarkFormat::kCsv:
        WriteCsv(out);
        break;
    case BenchmarkFormat::kJson:
        WriteJson(out);
        break;
    }
    // The report has left the stdio buffer when Write returns, ahead of whatever the caller does
    // next.
    std::fflush(out);
}

std::string CBenchmarkReport::RunName(const Row& row)
{
    // The number is added only when positive, so a run with map 0 shows the bare demo name.
    return row.map > 0 ? row.demo + " " + std::to_string(row.map) : row.demo;
}

void CBenchmarkReport::WriteText(std::FILE* out) const
{
    std::fprintf(out, "%s benchmark, GL %s, %s renderer\n", setup.program.c_str(), setup.gl.c_str(),
                 setup.pipeline.c_str());
    std::fprintf(out, "GL vendor    %s\nGL renderer  %s\nGL version   %s\n", setup.vendor.c_str(),
                 setup.renderer.c_str(), setup.version.c_str());
    std::fprintf(out, "view %dx%d, LP_NUM_THREADS %s, %d warm-up frames, clock stepped %u ms a frame\n\n",
                 setup.width, setup.height, setup.threads.empty() ? "not set" : setup.threads.c_str(),
                 setup.warmupFrames, setup.frameTime);
    // The column widths here repeat those of the row format below, and must change together with
    // them. A name longer than 14 characters is not cut; it pushes its row to the right.
    std::fprintf(out, "%-14s %6s %8s %8s %8s %8s %8s %8s %9s\n", "ms per frame", "frames", "min", "p50", "p95",
                 "p99", "max", "mean", "frames/s");
    for (const Row& row : rows)
        std::fprintf(out, "%-14s %6d %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %9.1f\n", RunName(row).c_str(),
                     row.times.frames, row.times.min, row.times.p50, row.times.p95, row.times.p99, row.times.max,
                     row.times.mean, row.times.framesPerSecond);
    std::fprintf(out, "\n%-14s %8s %8s %8s %8s %8s %8s\n", "per frame", "sectors", "walks", "mirrors", "lights",
                 "fb binds", "draws");
    for (const Row& row : rows)
        std::fprintf(out, "%-14s %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f\n", RunName(row).c_str(), row.sectorsVisited,
                     row.walks, row.mirrorPasses, row.lightPasses, row.framebufferBinds, row.drawCalls);
    std::fprintf(out, "\n");
    // The first frame is listed apart because the statistics in the table above do not include it.
    for (const Row& row : rows)
        std::fprintf(out, "first frame %-14s %9.3f ms\n", RunName(row).c_str(), row.firstFrame);
}

// Each line repeats the whole setup after the row's own values, so lines from several reports can
// be put together and still tell where they were measured.
void CBenchmarkReport::WriteCsv(std::FILE* out) const
{
    // The 27 names match the three calls below in order: 11 values of the run, 6 counts, then 10
    // of the setup.
    std::fprintf(out, "demo,map,frames,first_ms,min_ms,p50_ms,p95_ms,p99_ms,max_ms,mean_ms,frames_per_second,"
                      "sectors_visited,walks,mirror_passes,light_passes,framebuffer_binds,draw_calls,"
                      "width,height,gl,pipeline,vendor,renderer,version,threads,warmup_frames,program\n");
    for (const Row& row : rows) {
        // 17 significant digits are enough to read the same double back; 0.1 prints as
        // 0.10000000000000001. The demo name is written as it is, so it must hold no comma, quote
        // or line break.
        std::fprintf(out, "%s,%d,%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,", row.demo.c_str(), row.map,
                     row.times.frames, row.firstFrame, row.times.min, row.times.p50, row.times.p95, row.times.p99,
                     row.times.max, row.times.mean, row.times.framesPerSecond);
        std::fprintf(out, "%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,", row.sectorsVisited, row.walks, row.mirrorPasses,
                     row.lightPasses, row.framebufferBinds, row.drawCalls);
        std::fprintf(out, "%d,%d,%s,%s,%s,%s,%s,%s,%d,%s\n", setup.width, setup.height, CsvField(setup.gl).c_str(),
                     CsvField(setup.pipeline).c_str(), CsvField(setup.vendor).c_str(), CsvField(setup.renderer).c_str(),
                     CsvField(setup.version).c_str(), CsvField(setup.threads).c_str(), setup.warmupFrames,
                     CsvField(setup.program).c_str());
    }
}

void CBenchmarkReport::WriteFrameTimes(std::FILE* out) const
{
    // One line per frame, under this heading even when there are no rows.
    std::fprintf(out, "demo,map,frame,ms\n");
    for (const Row& row : rows)
        for (size_t i = 0; i < row.frameMs.size(); ++i)
            std::fprintf(out, "%s,%d,%d,%.17g\n", row.demo.c_str(), row.map, row.firstMeasured + static_cast<int>(i),
                         row.frameMs[i]);
}

void CBenchmarkReport::WriteJson(std::FILE* out) const
{
    std::fprintf(out, "{\n  \"program\": %s,\n", Quoted(setup.program).c_str());
    std::fprintf(out,
                 "  \"gl\": {\"mode\": %s, \"pipeline\": %s, \"vendor\": %s, \"renderer\": %s, \"version\": %s},\n",
                 Quoted(setup.gl).c_str(), Quoted(setup.pipeline).c_str(), Quoted(setup.vendor).c_str(),
                 Quoted(setup.renderer).c_str(), Quoted(setup.version).c_str());
    std::fprintf(out, "  \"view\": {\"width\": %d, \"height\": %d},\n", setup.width, setup.height);
    // An unset thread count becomes a bare null, not an empty string, so a reader can tell it from
    // a value.
    std::fprintf(out, "  \"threads\": %s,\n", setup.threads.empty() ? "null" : Quoted(setup.threads).c_str());
    std::fprintf(out, "  \"warmupFrames\": %d,\n  \"frameTimeMs\": %u,\n  \"runs\": [", setup.warmupFrames,
                 setup.frameTime);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // The comma stands in front of each run but the first, since JSON allows none after the
        // last. Without rows the array is simply empty.
        std::fprintf(out, "%s\n    {\"demo\": %s, \"map\": ", i > 0 ? "," : "", Quoted(row.demo).c_str());
        if (row.map > 0)
            std::fprintf(out, "%d", row.map);
        else
            std::fprintf(out, "null");
        std::fprintf(out, ", \"frames\": %d, \"firstFrameMs\": %.17g,\n", row.times.frames, row.firstFrame);
        // JSON has no notation for infinity or NaN, so the row's numbers must be finite here and
        // in the calls below.
        std::fprintf(out,
                     "     \"frameMs\": {\"min\": %.17g, \"p50\": %.17g, \"p95\": %.17g, \"p99\": %.17g, "
                     "\"max\": %.17g, \"mean\": %.17g},\n",
                     row.times.min, row.times.p50, row.times.p95, row.times.p99, row.times.max, row.times.mean);
        std::fprintf(out, "     \"framesPerSecond\": %.17g,\n", row.times.framesPerSecond);
        // The two closing braces end the counts and then the run's object opened at the top of the
        // loop.
        std::fprintf(out,
                     "     \"perFrame\": {\"sectorsVisited\": %.17g, \"walks\": %.17g, \"mirrorPasses\": %.17g, "
                     "\"lightPasses\": %.17g, \"framebufferBinds\": %.17g, \"drawCalls\": %.17g}}",
                     row.sectorsVisited, row.walks, row.mirrorPasses, row.lightPasses, row.framebufferBinds,
                     row.drawCalls);
    }
    std::fprintf(out, "\n  ]\n}\n");
}
