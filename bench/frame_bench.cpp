#define GL_GLEXT_PROTOTYPES

// Frames per second of every demo on the offscreen surface at the view's size, with the
// technique overlay off and on, drawn by the fixed-function renderer and (the rows ending
// in /shader) by the renderer on shaders, beside the driver's floor measured in the same run: an
// empty frame (clear and swap), a frame with one untextured full-view quad, frames of
// separately batched draws and the view drawn once as a lit, textured wall, all in bare
// GL.
// For each, after the warm-up: framebuffer binds per frame and the process's heap
// allocations per frame (every malloc-family call, the GL driver's included). A table at
// the end gives each frame's time as a ratio to the empty and the quad frame and, on the
// rows with the overlay on, to the same frame with it off; with --benchmark_repetitions
// the fastest repetition counts.
// Open grids of 8 x 8 to 64 x 64 cells, read as map files, are drawn by the portal demo
// with its lights off and on, each beside its bare-GL floor (CMapFloor): the table gives
// each grid frame's ratio to its floor and, with lights, to the frame without. Map 2's
// frame is given beside its floor too (Map2Floor): as many samples as the frame passes,
// filled in bare GL with the same texture units and blending.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "FastestRuns.h"
#include "FrameFloor.h"
#include "GlTestContext.h"
#include "MallocCounter.h"
#include "MapFloor.h"
#include "OpenGrid.h"
#include "demo/HeadlessHost.h"
#include "app/SpinCubeDemo.h"
#include "app/TestGlDemo.h"
#include "decal/DecalsDemo.h"
#include "demo/TechniqueOverlay.h"
#include "mapfile/MapFileLoader.h"
#include "physics/ClickScreenDemo.h"
#include "physics/RollingBallDemo.h"
#include "portal/PortalDemo.h"
#include "portal/PortalMap.h"
#include "TestDemoMeshes.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

constexpr int kViewWidth = 622;
constexpr int kViewHeight = 427;
// The portal demo's field of view.
constexpr float kPortalFieldOfView = 45.0f;
// Frames run before measuring, so that textures are uploaded, pools are filled and the
// GL driver has compiled its shader variants and filled its caches.
constexpr int kWarmUpFrames = 300;

const char* const kEmptyFrame = "Floor/EmptyFrame";
const char* const kQuadFrame = "Floor/QuadFrame";

// Framebuffer binds the context's renderer issued since it was made.
long long FramebufferBinds(CHeadlessContext& context) { return context.Active().GetCounts().framebufferBinds; }

// Counts what the measured frames cost besides time.
class FrameCosts {
public:
    explicit FrameCosts(CHeadlessContext& context)
        : m_context(context), m_allocations(MallocCounter::Count()), m_binds(FramebufferBinds(context))
    {
    }
    void Report(benchmark::State& state, long long frames) const
    {
        const double count = frames ? static_cast<double>(frames) : 1.0;
        state.counters["allocs_per_frame"] = static_cast<double>(MallocCounter::Count() - m_allocations) / count;
        state.counters["fbo_binds_per_frame"] = static_cast<double>(FramebufferBinds(m_context) - m_binds) / count;
        state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    }

private:
    CHeadlessContext& m_context;
    long long m_allocations;
    long long m_binds;
};

// Frames each way of the swaying light: A held, then D.
constexpr int kSwayFrames = 32;

// Holds A or D for frame, so that a demo's light (the Decals demo's ball) sways along x.
void SwayLight(CHeadlessHost& host, long long frame)
{
    const bool left = frame / kSwayFrames % 2 == 0;
    host.SetKey('A', left);
    host.SetKey('D', !left);
}

// Runs Demo with the dialog's radio selection "Map <state.range(0) + 1>" (only the portal
// demo reads it) and the overlay on when state.range(1) is 1; its frame starts run as
// the demo loop runs them. With kSwaying the light sways, so that it lights the scene
// differently every frame. kKind chooses the renderer.
template <typename Demo, bool kSwaying = false, ERendererKind kKind = ERendererKind::kFixed>
void BM_DemoFrame(benchmark::State& state)
{
    CHeadlessContext context(kViewWidth, kViewHeight, kKind);
    CHeadlessHost host(&context.Active(), TestDemoMeshes());
    host.GetControls().map = static_cast<int>(state.range(0));
    host.StopAfterFrames(1 << 30);
    host.SetFrameTime(16);
    Demo demo;
    const auto overlay = std::make_unique<CTechniqueOverlay>();
    overlay->Reset();
    overlay->SetOn(state.range(1) == 1);
    demo.AttachOverlay(overlay.get());
    demo.Start(host);
    host.EnableStopButton(true);
    host.SetStopped(false);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        if (kSwaying)
            SwayLight(host, i);
        overlay->BeginFrame(host);
        demo.Frame(host);
        host.PumpFrame();
    }
    long long frames = 0;
    const FrameCosts costs(context);
    for (auto _ : state) {
        if (kSwaying)
            SwayLight(host, frames);
        overlay->BeginFrame(host);
        demo.Frame(host);
        host.PumpFrame();
        ++frames;
    }
    costs.Report(state, frames);
    demo.End(host);
    demo.AttachOverlay(nullptr);
}

// A floor frame: 0 empty, 1 the full-view quad, n > 1 that many batched draws.
void BM_FloorFrame(benchmark::State& state)
{
    CGlTestContext context(kViewWidth, kViewHeight);
    CFrameFloor floor;
    const int draws = static_cast<int>(state.range(0));
    auto frame = [&] {
        if (draws == 0)
            floor.EmptyFrame(context.Surface());
        else if (draws == 1)
            floor.QuadFrame(context.Surface());
        else
            floor.BatchedFrame(context.Surface(), draws);
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame();
    long long frames = 0;
    const FrameCosts costs(context);
    for (auto _ : state) {
        frame();
        ++frames;
    }
    costs.Report(state, frames);
}

BENCHMARK(BM_FloorFrame)->Name(kEmptyFrame)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorFrame)->Name(kQuadFrame)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// The view drawn once as a lit, textured wall: the fill a portal map frame cannot go below.
void BM_LitWallFrame(benchmark::State& state)
{
    CGlTestContext context(kViewWidth, kViewHeight);
    CFrameFloor floor;
    for (int i = 0; i < kWarmUpFrames; ++i)
        floor.LitWallFrame(context.Surface());
    long long frames = 0;
    const FrameCosts costs(context);
    for (auto _ : state) {
        floor.LitWallFrame(context.Surface());
        ++frames;
    }
    costs.Report(state, frames);
}

BENCHMARK(BM_LitWallFrame)->Name("Floor/LitWallFrame")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorFrame)->Name("Floor/BatchedDraws")->ArgName("draws")->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
// Off and on in the same run: the overlay's cost is the ratio of each pair.
void OverlayOffAndOn(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"map", "overlay"})->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void MapsWithOverlayOffAndOn(benchmark::internal::Benchmark* b)
{
    OverlayOffAndOn(b);
    b->Args({1, 0})->Args({1, 1});
    // "Map 3": the ring and mirror hall of maps/map3.txt (read from the working directory).
    b->Args({2, 0});
}

BENCHMARK_TEMPLATE(BM_DemoFrame, CTestGlDemo)->Name("TestGl")->Apply(OverlayOffAndOn);
BENCHMARK_TEMPLATE(BM_DemoFrame, CSpinCubeDemo)->Name("SpinCube")->Apply(OverlayOffAndOn);
BENCHMARK_TEMPLATE(BM_DemoFrame, CRollingBallDemo)->Name("RollingBall")->Apply(OverlayOffAndOn);
BENCHMARK_TEMPLATE(BM_DemoFrame, CClickScreenDemo)->Name("ClickScreen")->Apply(OverlayOffAndOn);
BENCHMARK_TEMPLATE(BM_DemoFrame, CDecalsDemo)->Name("Decals")->Apply(OverlayOffAndOn);
// The wall lit anew every frame.
BENCHMARK_TEMPLATE(BM_DemoFrame, CDecalsDemo, true)
    ->Name("Decals/swayingLight")
    ->ArgNames({"map", "overlay"})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_DemoFrame, CPortalDemo)->Name("PortalMap")->Apply(MapsWithOverlayOffAndOn);

const char* const kMap2Frame = "PortalMap/map:1/overlay:0/real_time";
const char* const kMap2Floor = "Map2Floor/real_time";

// The samples that pass the tests in a frame of map 2 as the portal demo draws it after
// the warm-up (the same frames as PortalMap's), its lit lightmaps drawn unlit for that
// frame so that the light target's tiles are not counted: they do not change which of the
// view's samples pass.
long long Map2PassingSamples(CHeadlessContext& context)
{
    CHeadlessHost host(&context.Active(), TestDemoMeshes());
    host.GetControls().map = 1;
    host.StopAfterFrames(1 << 30);
    host.SetFrameTime(16);
    CPortalDemo demo;
    demo.Start(host);
    host.EnableStopButton(true);
    host.SetStopped(false);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        demo.Frame(host);
        host.PumpFrame();
    }
    CTexture& target = g_textureTable.lightmapTarget;
    const uint8_t usable = target.usable;
    target.usable = 0;
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    demo.Frame(host);
    host.PumpFrame();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glDeleteQueries(1, &query);
    target.usable = usable;
    demo.End(host);
    return samples;
}

// Map 2's floor: a bare-GL frame that fills as many samples as map 2's frame passes, with
// the same two texture units, depth test and blending (CFrameFloor::SampleFillFrame).
void BM_Map2Floor(benchmark::State& state)
{
    CHeadlessContext context(kViewWidth, kViewHeight, ERendererKind::kFixed);
    const long long samples = Map2PassingSamples(context);
    CFrameFloor floor;
    for (int i = 0; i < kWarmUpFrames; ++i)
        floor.SampleFillFrame(context.Surface(), samples, kViewWidth, kViewHeight);
    long long frames = 0;
    const FrameCosts costs(context);
    for (auto _ : state) {
        floor.SampleFillFrame(context.Surface(), samples, kViewWidth, kViewHeight);
        ++frames;
    }
    costs.Report(state, frames);
    state.counters["samples"] = static_cast<double>(samples);
}

BENCHMARK(BM_Map2Floor)->Name("Map2Floor")->Unit(benchmark::kMillisecond)->UseRealTime();
// The same frames drawn by the renderer on shaders.
constexpr ERendererKind kShader = ERendererKind::kShader;
BENCHMARK_TEMPLATE(BM_DemoFrame, CTestGlDemo, false, kShader)->Name("TestGl/shader")->Apply(OverlayOffAndOn);
BENCHMARK_TEMPLATE(BM_DemoFrame, CSpinCubeDemo, false, kShader)->Name("SpinCube/shader")->Apply(OverlayOffAndOn);
BENCHMARK_TEMPLATE(BM_DemoFrame, CRollingBallDemo, false, kShader)
    ->Name("RollingBall/shader")
    ->Apply(OverlayOffAndOn);
BENCHMARK_TEMPLATE(BM_DemoFrame, CClickScreenDemo, false, kShader)
    ->Name("ClickScreen/shader")
    ->Apply(OverlayOffAndOn);
BENCHMARK_TEMPLATE(BM_DemoFrame, CDecalsDemo, false, kShader)->Name("Decals/shader")->Apply(OverlayOffAndOn);
BENCHMARK_TEMPLATE(BM_DemoFrame, CDecalsDemo, true, kShader)
    ->Name("Decals/swayingLight/shader")
    ->ArgNames({"map", "overlay"})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_DemoFrame, CPortalDemo, false, kShader)
    ->Name("PortalMap/shader")
    ->Apply(MapsWithOverlayOffAndOn);

// A folder of its own holding the open grid of cells x cells as map3.txt, removed at exit.
class GridMapFolder {
public:
    explicit GridMapFolder(int cells)
        : m_path(std::filesystem::temp_directory_path() /
                 ("orvane-grid-" + std::to_string(getpid()) + "-" + std::to_string(cells)))
    {
        std::filesystem::create_directories(m_path);
        std::ofstream(m_path / "map3.txt", std::ios::binary) << OpenGridMapText(cells);
    }
    ~GridMapFolder() { std::filesystem::remove_all(m_path); }
    std::string Path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// The portal demo on an open grid of state.range(0) cells a side as "Map 3", its two
// lights on when state.range(1) is 1: the camera stays at the map's start in a corner,
// looking along the diagonal over every cell, while the ball and its light move.
void BM_GridFrame(benchmark::State& state)
{
    const GridMapFolder folder(static_cast<int>(state.range(0)));
    CGlTestContext context(kViewWidth, kViewHeight);
    CHeadlessHost host(&context.Active(), TestDemoMeshes());
    host.GetControls().map = 2;
    host.GetControls().light1 = host.GetControls().light2 = state.range(1) == 1;
    host.StopAfterFrames(1 << 30);
    host.SetFrameTime(16);
    CPortalDemo demo;
    demo.SetMapFolders({folder.Path()});
    demo.Start(host);
    host.EnableStopButton(true);
    host.SetStopped(false);
    for (int i = 0; i < kWarmUpFrames / 10; ++i) {
        demo.Frame(host);
        host.PumpFrame();
    }
    long long frames = 0;
    const FrameCosts costs(context);
    for (auto _ : state) {
        demo.Frame(host);
        host.PumpFrame();
        ++frames;
    }
    costs.Report(state, frames);
    demo.End(host);
}

void GridsWithLightsOffAndOn(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"cells", "lights"});
    for (int cells : {8, 16, 32, 64})
        b->Args({cells, 0})->Args({cells, 1});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The bare-GL floor of the same grid frame (CMapFloor): the grid's polygons with their
// textures and lightmaps as vertex arrays, lit when state.range(1) is 1.
void BM_GridFloor(benchmark::State& state)
{
    CGlTestContext context(kViewWidth, kViewHeight);
    const std::string text = OpenGridMapText(static_cast<int>(state.range(0)));
    CPortalMap map;
    CMapDescription description;
    CMapFileLoader loader;
    if (loader.LoadText("grid", text.data(), text.size(), map, description) != CMapFileLoader::Result::Loaded) {
        state.SkipWithError(loader.GetError().c_str());
        return;
    }
    CMapFloor floor(context, map, description.start, kPortalFieldOfView);
    const bool lit = state.range(1) == 1;
    for (int i = 0; i < kWarmUpFrames / 10; ++i)
        floor.Frame(context.Surface(), lit);
    long long frames = 0;
    const FrameCosts costs(context);
    for (auto _ : state) {
        floor.Frame(context.Surface(), lit);
        ++frames;
    }
    costs.Report(state, frames);
}

BENCHMARK(BM_GridFrame)->Name("Grid")->Apply(GridsWithLightsOffAndOn);
BENCHMARK(BM_GridFloor)->Name("GridFloor")->Apply(GridsWithLightsOffAndOn);

// Keeps the fastest run of each benchmark for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using Row = CFastestRuns::Row;
    // Row::counters in this order.
    enum Counter { kBinds, kAllocations };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        m_runs.Add(runs);
    }

    void PrintTable() const
    {
        const Row* empty = m_runs.FindPrefix(kEmptyFrame);
        const Row* quad = m_runs.FindPrefix(kQuadFrame);
        if (!empty || !quad)
            return;
        std::printf("\n%-34s %10s %9s %9s %11s %12s %13s\n", "frame", "ms", "/ empty", "/ quad", "fbo binds",
                    "allocations", "/ off or floor");
        for (const std::string& name : m_runs.Names()) {
            const Row& row = *m_runs.Get(name);
            std::printf("%-34s %10.3f %9.2f %9.2f %11.1f %12.1f", name.c_str(), row.seconds * 1000.0,
                        row.seconds / empty->seconds, row.seconds / quad->seconds, row.counters[kBinds],
                        row.counters[kAllocations]);
            // An overlay-on row beside the same frame with the overlay off; a grid frame
            // beside its floor and, with lights, beside the same frame without.
            const Row* off = Counterpart(name, "overlay:1", "overlay:0");
            if (off != nullptr)
                std::printf(" %13.2f", row.seconds / off->seconds);
            const Row* floor = Counterpart(name, "Grid/", "GridFloor/");
            if (floor != nullptr)
                std::printf(" %8.2f floor", row.seconds / floor->seconds);
            const Row* map2Floor = name == kMap2Frame ? m_runs.Get(kMap2Floor) : nullptr;
            if (map2Floor != nullptr)
                std::printf(" %8.2f floor", row.seconds / map2Floor->seconds);
            const Row* lightsOff = name.compare(0, 5, "Grid/") == 0 ? Counterpart(name, "lights:1", "lights:0") : nullptr;
            if (lightsOff != nullptr)
                std::printf(" %8.2f lights off", row.seconds / lightsOff->seconds);
            std::printf("\n");
        }
    }

private:
    // The row named as name with part replaced by other, or null.
    const Row* Counterpart(const std::string& name, const std::string& part, const std::string& other) const
    {
        const size_t at = name.find(part);
        if (at == std::string::npos)
            return nullptr;
        std::string counterpart = name;
        counterpart.replace(at, part.size(), other);
        return m_runs.Get(counterpart);
    }

    CFastestRuns m_runs{{"fbo_binds_per_frame", "allocs_per_frame"}};
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
