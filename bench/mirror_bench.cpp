// The portal demo's frame in the rooms of tests/fixtures/rooms, read as "Map 3": a square
// room without mirrors, with two facing mirror walls and with four, a cube room with six
// mirror faces and the cube with each face cut into 3 x 3 and 4 x 4 mirror tiles, drawn
// at the view's size with the frame's mirror budget and without one. Each row counts the
// mirror passes a frame drew, the passes left out, the windows that covered no pixel, and
// the polygons of the reflected sectors with those of them drawn (the others cannot reach
// their mirror's window); a table at the end gives each frame's time as a ratio to the
// room without mirrors measured in the same run. The software rasteriser runs two
// threads, as the program sets it, unless LP_NUM_THREADS says otherwise.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FastestRuns.h"
#include "GlTestContext.h"
#include "MirrorRooms.h"
#include "ScratchFolder.h"
#include "demo/HeadlessHost.h"
#include "portal/PortalDemo.h"
#include "portal/PortalMap.h"
#include "TestDemoMeshes.h"

namespace {

constexpr int kViewWidth = 622;
constexpr int kViewHeight = 427;
constexpr int kWarmUpFrames = 5;
// The radio choice of "Map 3", read from map3.txt of the demo's map folder.
constexpr int kMap3 = 2;

std::string ReadRoom(int room)
{
    std::ifstream in(std::string(ORVANE_FIXTURES_DIR) + "/rooms/" + MirrorRoomFileName(room), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Room state.range(0), with the frame's mirror budget (state.range(1) 1) or none.
void BM_MirrorRoom(benchmark::State& state)
{
    const int room = static_cast<int>(state.range(0));
    CScratchFolder folder;
    std::ofstream(folder / "map3.txt", std::ios::binary) << ReadRoom(room);
    CGlTestContext context(kViewWidth, kViewHeight);
    CHeadlessHost host(&context.Renderer(), TestDemoMeshes());
    host.GetControls().map = kMap3;
    host.StopAfterFrames(1 << 30);
    host.SetFrameTime(16);
    CPortalDemo demo;
    demo.SetMapFolders({folder.path});
    demo.Start(host);
    host.EnableStopButton(true);
    host.SetStopped(false);
    // The camera stays at the room's start; only the ball moves.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        demo.Frame(host);
        host.PumpFrame();
        if (demo.GetCurrentMap() != nullptr && state.range(1) == 0)
            demo.GetCurrentMap()->mirrorPassBudget = INT_MAX;
    }
    if (demo.GetCurrentMap() == nullptr) {
        state.SkipWithError("the room was not loaded");
        return;
    }
    long long frames = 0;
    double passes = 0.0;
    double leftOut = 0.0;
    double withoutPixels = 0.0;
    double reflected = 0.0;
    double sent = 0.0;
    for (auto _ : state) {
        demo.Frame(host);
        host.PumpFrame();
        const CTraversalStats& stats = demo.GetCurrentMap()->GetTraversalStats();
        passes += stats.mirrorPasses;
        leftOut += stats.mirrorPassesLeftOut;
        withoutPixels += stats.mirrorWindowsWithoutPixels;
        reflected += stats.reflectedPolygons;
        sent += stats.reflectedPolygonsSent;
        ++frames;
    }
    const double count = frames > 0 ? static_cast<double>(frames) : 1.0;
    state.counters["mirror_passes"] = passes / count;
    state.counters["passes_left_out"] = leftOut / count;
    state.counters["windows_without_pixels"] = withoutPixels / count;
    state.counters["reflected_polygons"] = reflected / count;
    state.counters["polygons_sent"] = sent / count;
    demo.End(host);
}

void Rooms(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"room", "budget"});
    for (int room = 0; room < kMirrorRoomCount; ++room)
        b->Args({room, 1});
    // Without the budget only where a frame stays short.
    for (int room = 0; room < 4; ++room)
        b->Args({room, 0});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_MirrorRoom)->Name("MirrorRoom")->Apply(Rooms);

// Keeps the fastest run of each row and prints every row as a ratio to the room without
// mirrors.
class RoomReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        m_runs.Add(runs);
    }

    void PrintTable() const
    {
        const CFastestRuns::Row* floor = m_runs.Get("MirrorRoom/room:0/budget:1/real_time");
        if (floor == nullptr)
            return;
        std::printf("\n%-40s %10s %12s %10s %16s %14s %14s %14s\n", "frame", "ms", "passes", "left out",
                    "without pixels", "reflected", "sent", "/ no mirrors");
        for (const std::string& name : m_runs.Names()) {
            const CFastestRuns::Row& row = *m_runs.Get(name);
            std::printf("%-40s %10.3f %12.1f %10.1f %16.1f %14.0f %14.0f %14.2f\n", name.c_str(),
                        row.seconds * 1000.0, row.counters[0], row.counters[1], row.counters[2], row.counters[3],
                        row.counters[4], row.seconds / floor->seconds);
        }
    }

private:
    CFastestRuns m_runs{{"mirror_passes", "passes_left_out", "windows_without_pixels", "reflected_polygons",
                         "polygons_sent"}};
};

} // namespace

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RoomReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
