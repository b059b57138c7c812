// Frames per second of every demo on the offscreen surface at the view's size, with the
// technique overlay off and on, and heap allocations per frame once the demo has settled.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "GlTestContext.h"
#include "demo/HeadlessHost.h"
#include "app/SpinCubeDemo.h"
#include "app/TestGlDemo.h"
#include "decal/DecalsDemo.h"
#include "demo/TechniqueOverlay.h"
#include "physics/ClickScreenDemo.h"
#include "physics/RollingBallDemo.h"
#include "portal/PortalDemo.h"

namespace {

constexpr int kViewWidth = 622;
constexpr int kViewHeight = 427;
// Frames run before measuring, so that textures are uploaded, pools are filled and the
// GL driver has compiled its shader variants (its compiler allocates through operator new).
constexpr int kWarmUpFrames = 300;

// Runs Demo with the dialog's radio selection "Map <state.range(0) + 1>" (only the portal
// demo reads it) and the overlay on when state.range(1) is 1; its frame starts run as
// the demo loop runs them.
template <typename Demo>
void BM_DemoFrame(benchmark::State& state)
{
    CGlTestContext context(kViewWidth, kViewHeight);
    CHeadlessHost host(&context.Renderer());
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
        overlay->BeginFrame(host);
        demo.Frame(host);
        host.PumpFrame();
    }
    long long frames = 0;
    const long long before = AllocationCounter::Count();
    for (auto _ : state) {
        overlay->BeginFrame(host);
        demo.Frame(host);
        host.PumpFrame();
        ++frames;
    }
    const long long allocations = AllocationCounter::Count() - before;
    demo.End(host);
    demo.AttachOverlay(nullptr);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
}

// Off and on in the same run: the overlay's cost is the ratio of each pair.
void OverlayOffAndOn(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"map", "overlay"})->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void MapsWithOverlayOffAndOn(benchmark::internal::Benchmark* b)
{
    OverlayOffAndOn(b);
    b->Args({1, 0})->Args({1, 1});
}

BENCHMARK_TEMPLATE(BM_DemoFrame, CTestGlDemo)->Name("TestGl")->Apply(OverlayOffAndOn);
BENCHMARK_TEMPLATE(BM_DemoFrame, CSpinCubeDemo)->Name("SpinCube")->Apply(OverlayOffAndOn);
BENCHMARK_TEMPLATE(BM_DemoFrame, CRollingBallDemo)->Name("RollingBall")->Apply(OverlayOffAndOn);
BENCHMARK_TEMPLATE(BM_DemoFrame, CClickScreenDemo)->Name("ClickScreen")->Apply(OverlayOffAndOn);
BENCHMARK_TEMPLATE(BM_DemoFrame, CDecalsDemo)->Name("Decals")->Apply(OverlayOffAndOn);
BENCHMARK_TEMPLATE(BM_DemoFrame, CPortalDemo)->Name("PortalMap")->Apply(MapsWithOverlayOffAndOn);

}  // namespace

BENCHMARK_MAIN();
