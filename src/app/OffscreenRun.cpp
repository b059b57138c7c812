#include "app/OffscreenRun.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/BenchmarkReport.h"
#include "app/CommandLine.h"
#include "app/DemoCatalog.h"
#include "app/FrameMeter.h"
#include "app/HeadlessContext.h"
#include "app/PngWriter.h"
#include "demo/Demo.h"
#include "demo/DemoLoop.h"
#include "demo/HeadlessHost.h"

namespace {

// A headless run of one demo: its context, host and the demo itself.
struct CRun {
    CHeadlessContext context;
    CHeadlessHost host;
    std::unique_ptr<CDemo> demo;

    CRun(const CCommandLine& line, int demoIndex, int map)
        : context(line.width, line.height), host(&context.Renderer()), demo(CDemoCatalog::Get(demoIndex).create())
    {
        host.SetFrameTime(COffscreenRun::kFrameTime);
        if (map > 0)
            host.GetControls().map = map - 1;
    }
};

constexpr const char* kPortalDemoName = "portal-map";

// The maps a benchmark of portal-map runs when no --map is given: the built-in ones and
// the map files there are.
std::vector<int> MapsToMeasure()
{
    std::vector<int> maps;
    for (int map = 1; map <= CCommandLine::kMapCount; ++map) {
        struct stat status;
        const std::string file = "maps/map" + std::to_string(map) + ".txt";
        if (map <= 2 || (stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode)))
            maps.push_back(map);
    }
    return maps;
}

bool ReportNoContext()
{
    std::fprintf(stderr, "orvane: no offscreen GL context (OSMesa)\n");
    return false;
}

// Runs the demo for the meter's frames and adds its row to the report; the first run
// also fills in the driver's names.
bool Measure(const CCommandLine& line, int demoIndex, int map, CBenchmarkReport& report)
{
    CRun run(line, demoIndex, map);
    if (!run.context.HasContext())
        return ReportNoContext();
    if (report.rows.empty()) {
        const CRenderer::DriverNames names = run.context.Renderer().GetDriverNames();
        report.setup.vendor = names.vendor;
        report.setup.renderer = names.renderer;
        report.setup.version = names.version;
    }
    CFrameMeter meter(*run.demo, line.warmup, line.frames);
    run.host.SetListener(&meter);
    run.host.StopAfterFrames(meter.TotalFrames());
    RunDemoLoop(run.host, *run.demo);
    run.host.SetListener(nullptr);
    CBenchmarkReport::Row row = meter.Result();
    row.demo = CDemoCatalog::Get(demoIndex).name;
    row.map = map;
    report.rows.push_back(row);
    return true;
}

}  // namespace

int COffscreenRun::Render(const CCommandLine& line)
{
    CRun run(line, line.demo, line.map);
    if (!run.context.HasContext()) {
        ReportNoContext();
        return 1;
    }
    run.host.StopAfterFrames(line.frames);
    RunDemoLoop(run.host, *run.demo);
    std::string error;
    if (!CPngWriter::WriteFrame(line.output, run.context.Width(), run.context.Height(), run.context.Surface().GetPixels(),
                           error)) {
        std::fprintf(stderr, "orvane: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int COffscreenRun::Benchmark(const CCommandLine& line, std::FILE* out)
{
    CBenchmarkReport report;
    std::string program = CCommandLine::Version();
    program.pop_back();   // the line's newline
    report.setup.program = program;
    report.setup.gl = "offscreen";
    report.setup.width = line.width;
    report.setup.height = line.height;
    const char* threads = std::getenv("LP_NUM_THREADS");
    report.setup.threads = threads ? threads : "";
    report.setup.warmupFrames = line.warmup;
    report.setup.frameTime = kFrameTime;
    for (int index = 0; index < CDemoCatalog::kCount; ++index) {
        if (line.demo >= 0 && index != line.demo)
            continue;
        const bool readsMap = std::string(CDemoCatalog::Get(index).name) == kPortalDemoName;
        const std::vector<int> maps = !readsMap ? std::vector<int>{0} : line.map > 0 ? std::vector<int>{line.map}
                                                                                    : MapsToMeasure();
        for (int map : maps)
            if (!Measure(line, index, map, report))
                return 1;
    }
    report.Write(out, line.format);
    return 0;
}
