/*
 * Runs demos without a window, either to save a final frame as PNG or to time them. Both paths
 * build a fresh CRun, check that its context exists, set the host's frame limit and then enter
 * RunDemoLoop, producing their output once it returns. The demo's own clock advances by a fixed
 * step, so the benchmark takes its times from a separate steady clock.
 */
#include "app/OffscreenRun.h"

#include <chrono>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DemoCatalog.h"
#include "app/HeadlessContext.h"
#include "app/PngWriter.h"
#include "demo/Demo.h"
#include "demo/DemoLoop.h"
#include "demo/HeadlessHost.h"

namespace {

using Clock = std::chrono::steady_clock;

// A headless run of one demo: its context, host and the demo itself.
struct CRun {
    // Declared before host, whose constructor takes this context's renderer. Destruction runs
    // backwards, so the demo goes first and the context last.
    CHeadlessContext context;
    CHeadlessHost host;
    std::unique_ptr<CDemo> demo;

    CRun(const CCommandLine& line, int demoIndex)
        : context(line.width, line.height), host(&context.Renderer()), demo(CDemoCatalog::Get(demoIndex).create())
    {
        host.SetFrameTime(COffscreenRun::kFrameTime);
        // The option counts maps from 1 and the control from 0; zero keeps the host's own setting.
        if (line.map > 0)
            host.GetControls().map = line.map - 1;
    }
};

}  // namespace

int COffscreenRun::Render(const CCommandLine& line)
{
    CRun run(line, line.demo);
    if (!run.context.HasContext()) {
        std::fprintf(stderr, "orvane: no offscreen GL context (OSMesa)\n");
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
    std::fprintf(out, "%-14s %9s %7s %10s %9s\n", "demo", "size", "frames", "frames/s", "ms/frame");
    for (int index = 0; index < CDemoCatalog::kCount; ++index) {
        if (line.demo >= 0 && index != line.demo)
            continue;
        CRun run(line, index);
        if (!run.context.HasContext()) {
            std::fprintf(stderr, "orvane: no offscreen GL context (OSMesa)\n");
            return 1;
        }
        Clock::time_point start;
        Clock::time_point end;
        // With 50 measured frames the hooks sit at frames 99 and 149 and the loop stops after 150,
        // so the interval spans 50 frames and leaves out the warm-up.
        run.host.At(kWarmUpFrames - 1, [&start](CHeadlessHost&) { start = Clock::now(); });
        run.host.At(kWarmUpFrames + line.frames - 1, [&end](CHeadlessHost&) { end = Clock::now(); });
        run.host.StopAfterFrames(kWarmUpFrames + line.frames);
        RunDemoLoop(run.host, *run.demo);
        const double seconds = std::chrono::duration<double>(end - start).count();
        const std::string size = std::to_string(line.width) + "x" + std::to_string(line.height);
        std::fprintf(out, "%-14s %9s %7d %10.1f %9.3f\n", CDemoCatalog::Get(index).name, size.c_str(), line.frames,
                     seconds > 0.0 ? line.frames / seconds : 0.0, seconds * 1000.0 / line.frames);
        std::fflush(out);
    }
    return 0;
}
