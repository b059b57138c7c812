/*
 * Measures demos one after another and prints a single report at the end. Run fills in the
 * report's setup from the command line or the recording, then calls Measure once for a replay, or
 * once for each chosen demo and map. Measure draws in a context of its own, with a frame meter
 * listening to the host, and appends one row. The report is shared between the runs: its size and
 * warm-up count must be set before the first of them, which adds the driver's names. A failed run
 * ends everything with status 1 before anything is printed.
 */
#include "app/BenchmarkRun.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/BenchmarkReport.h"
#include "app/CommandLine.h"
#include "app/DemoCatalog.h"
#include "app/HeadlessRun.h"
#include "app/ErrorMessage.h"
#include "app/FrameMeter.h"
#include "app/ReplayCheck.h"
#include "demo/DemoLoop.h"
#include "demo/InputRecording.h"
#include "io/ReplacedFile.h"
#include "mapfile/MapSearchPath.h"
#include "render/Renderer.h"

namespace {

// Compared with the catalog's and the recording's demo names to find the demo that reads a map. If
// the names drifted apart, that demo would be run once with map 0.
constexpr const char* kPortalDemoName = "portal-map";

// The maps a benchmark of portal-map runs when no --map is given: the built-in ones and
// the map files there are.
std::vector<int> MapsToMeasure()
{
    std::vector<int> maps;
    const std::vector<std::string> folders = CMapSearchPath::Default();
    // Maps 1 and 2 are taken without looking for a file; from 3 on, a map counts only when its
    // file, such as map3.txt, is found in the search folders.
    for (int map = 1; map <= CCommandLine::kMapCount; ++map)
        if (map <= 2 || !CMapSearchPath::Find(folders, "map" + std::to_string(map) + ".txt").empty())
            maps.push_back(map);
    return maps;
}

// The meter's frames, each also shown by the context (a window handles its events then);
// stops the run when the context says so.
class CShownFrames : public CHeadlessHost::Listener {
public:
    // Only references are kept, so the meter and the context must outlive this listener.
    CShownFrames(CFrameMeter& meter, CDrawingContext& context) : m_meter(meter), m_context(context) {}
    void LoopStarted(CHeadlessHost& host) override { m_meter.LoopStarted(host); }
    void FrameDrawn(CHeadlessHost& host) override
    {
        // The meter hears of the frame before the context shows it. Once FrameShown has answered
        // false it is not asked again, even if another frame still arrives.
        m_meter.FrameDrawn(host);
        if (!m_interrupted && !m_context.FrameShown()) {
            m_interrupted = true;
            host.SetStopped(true);
        }
    }
    bool Interrupted() const { return m_interrupted; }

private:
    CFrameMeter& m_meter;
    CDrawingContext& m_context;
    bool m_interrupted = false;
};

// Runs the demo for the meter's frames and adds its row to the report; the first run
// also fills in the driver's names.
bool Measure(const CCommandLine& line, const CBenchmarkRun::ContextMaker& makeContext, int demoIndex, int map,
             const CInputRecording* recording, CBenchmarkReport& report)
{
    // Declared first and so destroyed last, after the run that was given its renderer.
    const std::unique_ptr<CDrawingContext> context =
        makeContext(report.setup.width, report.setup.height, line.renderer);
    if (!context)
        return false;
    CHeadlessRun run(context->Active(), demoIndex, map, line.mapFile, recording);
    // True for the first run only, because each successful run adds a row and a failed one ends
    // the benchmark.
    if (report.rows.empty()) {
        const CRenderer::DriverNames names = context->Active().GetDriverNames();
        report.setup.vendor = names.vendor;
        report.setup.renderer = names.renderer;
        report.setup.version = names.version;
    }
    // A recording fixes the total: of 100 frames with 10 for warm-up, the first is taken off too
    // and 89 are measured.
    const int measured = recording ? recording->frames - 1 - report.setup.warmupFrames : line.frames;
    CFrameMeter meter(*run.demo, report.setup.warmupFrames, measured);
    CShownFrames frames(meter, *context);
    run.host.SetListener(&frames);
    run.host.StopAfterFrames(meter.TotalFrames());
    RunDemoLoop(run.host, *run.demo);
    // The host belongs to run, which is destroyed after frames, so the pointer is taken back while
    // the listener still exists.
    run.host.SetListener(nullptr);
    // Tested before the replay's end state, which a run cut short would not have reached.
    if (frames.Interrupted())
        return TellError("the benchmark's window was closed: nothing measured is printed");
    if (run.Failed() || (recording && !CReplayCheck::EndState(line, *recording, *run.demo)))
        return false;
    CBenchmarkReport::Row row = meter.Result();
    row.demo = CDemoCatalog::Get(demoIndex).name;
    row.map = map;
    report.rows.push_back(row);
    return true;
}

}  // namespace

int CBenchmarkRun::Run(const CCommandLine& line, const ContextMaker& makeContext, std::FILE* out)
{
    CInputRecording recording;
    // Set by loading the recording, and read only for a replay.
    int recordedDemo = -1;
    const bool replay = !line.replay.empty();
    if (replay && !CReplayCheck::Load(line, line.demo, recording, recordedDemo))
        return 1;
    // Made before the runs, so that a file that cannot be written is told at once.
    std::unique_ptr<CReplacedFile> frameTimes;
    if (!line.frameTimes.empty()) {
        frameTimes = std::make_unique<CReplacedFile>(line.frameTimes);
        // No stream means the file could not be opened.
        if (!frameTimes->Stream()) {
            TellError(frameTimes->Error());
            return 1;
        }
    }
    CBenchmarkReport report;
    std::string program = CCommandLine::Version();
    program.pop_back();   // the line's newline
    report.setup.program = program;
    report.setup.gl = line.gl == CCommandLine::GlMode::kWindow ? "window" : "offscreen";
    report.setup.pipeline = RendererKindName(line.renderer);
    // A replay is drawn at its recorded size, whatever size the command line holds.
    report.setup.width = replay ? recording.width : line.width;
    report.setup.height = replay ? recording.height : line.height;
    const char* threads = std::getenv("LP_NUM_THREADS");
    // getenv gives null for an unset variable, which a std::string must not be built from.
    report.setup.threads = threads ? threads : "";
    // A warm-up count from the command line wins, 0 included; a negative one means none was given.
    // Then a replay gets 0 and other runs the default.
    report.setup.warmupFrames = line.warmup >= 0 ? line.warmup : replay ? 0 : CCommandLine::kDefaultWarmupFrames;
    report.setup.frameTime = CHeadlessRun::kFrameTime;
    if (replay) {
        // At least one frame must remain: 5 recorded frames with 3 for warm-up leave 1, with 4
        // they leave 0 and are refused.
        if (recording.frames - 1 - report.setup.warmupFrames < 1) {
            TellError(line.replay + ": line " + std::to_string(recording.endLine) + ": its " +
                               std::to_string(recording.frames) +
                               " frames leave none to measure after the first and " +
                               std::to_string(report.setup.warmupFrames) + " warm-up frames");
            return 1;
        }
        const bool readsMap = std::string(recording.demo) == kPortalDemoName;
        // The recorded map index counts from 0 and the rows' maps from 1, so 1 becomes map 2.
        if (!Measure(line, makeContext, recordedDemo, readsMap ? recording.start.values[3] + 1 : 0, &recording,
                     report))
            return 1;
    }
    for (int index = 0; index < CDemoCatalog::kCount && !replay; ++index) {
        // A negative line.demo selects every demo.
        if (line.demo >= 0 && index != line.demo)
            continue;
        const bool readsMap = std::string(CDemoCatalog::Get(index).name) == kPortalDemoName;
        const bool givenMap = line.map > 0 || !line.mapFile.empty();
        // A demo without maps gets the single entry 0, so that the loop below still runs it once.
        // With a map file, line.map is passed on as it is and the file reaches the run through
        // line.mapFile.
        const std::vector<int> maps = !readsMap ? std::vector<int>{0}
                                      : givenMap ? std::vector<int>{line.map}
                                                 : MapsToMeasure();
        for (int map : maps)
            if (!Measure(line, makeContext, index, map, nullptr, report))
                return 1;
    }
    report.Write(out, line.format);
    // Committed only here, after every run succeeded; the returns above leave without a Commit.
    // When the Commit itself fails, the report has already been printed.
    if (frameTimes) {
        report.WriteFrameTimes(frameTimes->Stream());
        if (!frameTimes->Commit()) {
            TellError(frameTimes->Error());
            return 1;
        }
    }
    return 0;
}
