#include "app/OffscreenRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/BenchmarkReport.h"
#include "app/CommandLine.h"
#include "app/DemoCatalog.h"
#include "app/FrameMeter.h"
#include "app/DemoModels.h"
#include "app/HeadlessContext.h"
#include "app/PngWriter.h"
#include "app/RenderProgress.h"
#include "demo/Demo.h"
#include "demo/DemoLoop.h"
#include "demo/HeadlessHost.h"
#include "demo/InputRecording.h"
#include "demo/TechniqueOverlay.h"
#include "io/ReplacedFile.h"
#include "render/RendererKind.h"
#include "mapfile/MapSearchPath.h"

namespace {

// A headless run of one demo: its context, host and the demo itself, with the input the
// dialog starts with (the map given) or a recording's.
struct CRun {
    CHeadlessContext context;
    CDemoModelSet models;
    CHeadlessHost host;
    std::unique_ptr<CDemo> demo;

    CRun(int width, int height, ERendererKind renderer, int demoIndex, int map, const std::string& mapFile,
         const CInputRecording* recording)
        : context(width, height, renderer), host(&context.Active(), models.Meshes()), demo(CDemoCatalog::Get(demoIndex).create())
    {
        host.SetFrameTime(COffscreenRun::kFrameTime);
        if (map > 0)
            host.GetControls().map = map - 1;
        if (!mapFile.empty())
            host.RequestMapFile(mapFile);
        if (recording)
            host.Play(*recording);
    }

    // A demo that could not show what it was asked to (its map file is missing or has a
    // fault, already told on standard error) fails the run: nothing is written.
    bool Failed() const { return !demo->GetFault().empty(); }
};

constexpr const char* kPortalDemoName = "portal-map";

// The maps a benchmark of portal-map runs when no --map is given: the built-in ones and
// the map files there are.
std::vector<int> MapsToMeasure()
{
    std::vector<int> maps;
    const std::vector<std::string> folders = CMapSearchPath::Default();
    for (int map = 1; map <= CCommandLine::kMapCount; ++map)
        if (map <= 2 || !CMapSearchPath::Find(folders, "map" + std::to_string(map) + ".txt").empty())
            maps.push_back(map);
    return maps;
}

bool Fail(const std::string& message)
{
    std::fprintf(stderr, "orvane: %s\n", message.c_str());
    return false;
}

bool ReportNoContext() { return Fail("no offscreen GL context (OSMesa)"); }

// The --replay recording, checked against what the command line asks for: the demo (-1:
// any), the map and the size. False with the message printed.
bool LoadReplay(const CCommandLine& line, int demo, CInputRecording& recording, int& recordedDemo)
{
    std::string error;
    if (!recording.Read(line.replay, error))
        return Fail(error);
    const std::string where = line.replay + ": line ";
    recordedDemo = CDemoCatalog::Find(recording.demo.c_str());
    if (recordedDemo < 0)
        return Fail(where + "2: unknown demo " + recording.demo);
    if (demo >= 0 && demo != recordedDemo)
        return Fail(where + "2: recorded with " + recording.demo + ", not with " + CDemoCatalog::Get(demo).name);
    const int map = recording.start.values[3] + 1;
    if (line.map > 0 && line.map != map)
        return Fail(where + "4: recorded with Map " + std::to_string(map) + " checked, not Map " +
                    std::to_string(line.map));
    if (line.sized && (line.width != recording.width || line.height != recording.height))
        return Fail(where + "3: recorded at " + std::to_string(recording.width) + "x" +
                    std::to_string(recording.height) + ", not at " + std::to_string(line.width) + "x" +
                    std::to_string(line.height));
    return true;
}

// After a replay: the demo reached the state the recording ended in.
bool CheckReplayState(const CCommandLine& line, const CInputRecording& recording, const CDemo& demo)
{
    if (recording.state.empty() || demo.DescribeState() == recording.state)
        return true;
    return Fail(line.replay + ": line " + std::to_string(recording.endLine + 1) +
                ": the replay ends in another state than the one recorded: " + demo.DescribeState());
}

// "frame.png" with frame number 120: "frame-000120.png".
std::string NumberedName(const std::string& output, int frame)
{
    char number[16];
    std::snprintf(number, sizeof(number), "-%06d", frame);
    return output.substr(0, output.size() - 4) + number + output.substr(output.size() - 4);
}

// A render's frames as they are pumped: the technique overlay switched on from the first
// (--overlay), and every Nth frame written (--every), none once the demo has a fault.
class CFrameWriter : public CHeadlessHost::Listener {
public:
    CFrameWriter(const CCommandLine& line, CHeadlessContext& context, CTechniqueOverlay& overlay,
                 const CDemo& demo)
        : m_line(line), m_context(context), m_overlay(overlay), m_demo(demo)
    {
    }
    void LoopStarted(CHeadlessHost&) override { m_overlay.SetOn(m_line.overlay); }
    void FrameDrawn(CHeadlessHost& host) override
    {
        const int frame = host.GetFramesPumped() + 1;
        if (m_failed || m_line.every == 0 || frame % m_line.every != 0 || !m_demo.GetFault().empty())
            return;
        std::string error;
        if (!CPngWriter::WriteFrame(NumberedName(m_line.output, frame), m_context.Width(), m_context.Height(),
                                    m_context.Surface().GetPixels(), error))
            m_failed = !Fail(error);
    }
    bool Failed() const { return m_failed; }

private:
    const CCommandLine& m_line;
    CHeadlessContext& m_context;
    CTechniqueOverlay& m_overlay;
    const CDemo& m_demo;
    bool m_failed = false;
};

// Runs the demo for the meter's frames and adds its row to the report; the first run
// also fills in the driver's names.
bool Measure(const CCommandLine& line, int demoIndex, int map, const CInputRecording* recording,
             CBenchmarkReport& report)
{
    CRun run(line.width, line.height, line.renderer, demoIndex, map, line.mapFile, recording);
    if (!run.context.HasContext())
        return ReportNoContext();
    if (report.rows.empty()) {
        const CRenderer::DriverNames names = run.context.Active().GetDriverNames();
        report.setup.vendor = names.vendor;
        report.setup.renderer = names.renderer;
        report.setup.version = names.version;
    }
    const int measured = recording ? recording->frames - 1 - report.setup.warmupFrames : line.frames;
    CFrameMeter meter(*run.demo, report.setup.warmupFrames, measured);
    run.host.SetListener(&meter);
    run.host.StopAfterFrames(meter.TotalFrames());
    RunDemoLoop(run.host, *run.demo);
    run.host.SetListener(nullptr);
    if (run.Failed() || (recording && !CheckReplayState(line, *recording, *run.demo)))
        return false;
    CBenchmarkReport::Row row = meter.Result();
    row.demo = CDemoCatalog::Get(demoIndex).name;
    row.map = map;
    report.rows.push_back(row);
    return true;
}

}  // namespace

int COffscreenRun::Render(const CCommandLine& line)
{
    CInputRecording recording;
    int demo = line.demo;
    if (!line.replay.empty() && !LoadReplay(line, line.demo, recording, demo))
        return 1;
    const bool replay = !line.replay.empty();
    CRun run(replay ? recording.width : line.width, replay ? recording.height : line.height, line.renderer, demo,
             line.map, line.mapFile, replay ? &recording : nullptr);
    if (!run.context.HasContext()) {
        ReportNoContext();
        return 1;
    }
    // On the heap: the overlay's text pixel buffer is large for the stack.
    const std::unique_ptr<CTechniqueOverlay> overlay = std::make_unique<CTechniqueOverlay>();
    CFrameWriter writer(line, run.context, *overlay, *run.demo);
    CRenderProgress progress(replay ? recording.frames : line.frames, stderr, isatty(fileno(stderr)) == 1, &writer);
    run.host.SetListener(&progress);
    if (!replay)
        run.host.StopAfterFrames(line.frames);
    RunDemoLoop(run.host, *run.demo, *overlay);
    run.host.SetListener(nullptr);
    progress.Finish();
    if (run.Failed() || writer.Failed() || (replay && !CheckReplayState(line, recording, *run.demo)))
        return 1;
    if (line.every > 0)
        return 0;
    std::string error;
    if (!CPngWriter::WriteFrame(line.output, run.context.Width(), run.context.Height(), run.context.Surface().GetPixels(),
                                error)) {
        Fail(error);
        return 1;
    }
    return 0;
}

int COffscreenRun::Benchmark(const CCommandLine& line, std::FILE* out)
{
    CInputRecording recording;
    int recordedDemo = -1;
    const bool replay = !line.replay.empty();
    if (replay && !LoadReplay(line, line.demo, recording, recordedDemo))
        return 1;
    // Made before the runs, so that a file that cannot be written is told at once.
    std::unique_ptr<CReplacedFile> frameTimes;
    if (!line.frameTimes.empty()) {
        frameTimes = std::make_unique<CReplacedFile>(line.frameTimes);
        if (!frameTimes->Stream()) {
            Fail(frameTimes->Error());
            return 1;
        }
    }
    CBenchmarkReport report;
    std::string program = CCommandLine::Version();
    program.pop_back();   // the line's newline
    report.setup.program = program;
    report.setup.gl = "offscreen";
    report.setup.pipeline = RendererKindName(line.renderer);
    report.setup.width = replay ? recording.width : line.width;
    report.setup.height = replay ? recording.height : line.height;
    const char* threads = std::getenv("LP_NUM_THREADS");
    report.setup.threads = threads ? threads : "";
    report.setup.warmupFrames = line.warmup >= 0 ? line.warmup : replay ? 0 : CCommandLine::kDefaultWarmupFrames;
    report.setup.frameTime = kFrameTime;
    if (replay) {
        if (recording.frames - 1 - report.setup.warmupFrames < 1) {
            Fail(line.replay + ": line " + std::to_string(recording.endLine) + ": its " +
                 std::to_string(recording.frames) + " frames leave none to measure after the first and " +
                 std::to_string(report.setup.warmupFrames) + " warm-up frames");
            return 1;
        }
        CCommandLine sized = line;
        sized.width = recording.width;
        sized.height = recording.height;
        const bool readsMap = std::string(recording.demo) == kPortalDemoName;
        if (!Measure(sized, recordedDemo, readsMap ? recording.start.values[3] + 1 : 0, &recording, report))
            return 1;
    }
    for (int index = 0; index < CDemoCatalog::kCount && !replay; ++index) {
        if (line.demo >= 0 && index != line.demo)
            continue;
        const bool readsMap = std::string(CDemoCatalog::Get(index).name) == kPortalDemoName;
        const bool givenMap = line.map > 0 || !line.mapFile.empty();
        const std::vector<int> maps = !readsMap ? std::vector<int>{0}
                                      : givenMap ? std::vector<int>{line.map}
                                                 : MapsToMeasure();
        for (int map : maps)
            if (!Measure(line, index, map, nullptr, report))
                return 1;
    }
    report.Write(out, line.format);
    if (frameTimes) {
        report.WriteFrameTimes(frameTimes->Stream());
        if (!frameTimes->Commit()) {
            Fail(frameTimes->Error());
            return 1;
        }
    }
    return 0;
}
