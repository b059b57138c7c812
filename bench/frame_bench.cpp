// Frames per second of every demo on the offscreen surface at the view's size, and heap
// allocations per frame once the demo has settled.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GlTestContext.h"
#include "demo/HeadlessHost.h"
#include "app/SpinCubeDemo.h"
#include "app/TestGlDemo.h"
#include "decal/DecalsDemo.h"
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
// demo reads it).
template <typename Demo>
void BM_DemoFrame(benchmark::State& state)
{
    CGlTestContext context(kViewWidth, kViewHeight);
    CHeadlessHost host(&context.Renderer());
    host.GetControls().map = static_cast<int>(state.range(0));
    host.StopAfterFrames(1 << 30);
    host.SetFrameTime(16);
    Demo demo;
    demo.Start(host);
    host.EnableStopButton(true);
    host.SetStopped(false);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        demo.Frame(host);
        host.PumpFrame();
    }
    long long frames = 0;
    const long long before = AllocationCounter::Count();
    for (auto _ : state) {
        demo.Frame(host);
        host.PumpFrame();
        ++frames;
    }
    const long long allocations = AllocationCounter::Count() - before;
    demo.End(host);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
}

BENCHMARK_TEMPLATE(BM_DemoFrame, CTestGlDemo)->Name("TestGl")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_DemoFrame, CSpinCubeDemo)->Name("SpinCube")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_DemoFrame, CRollingBallDemo)->Name("RollingBall")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_DemoFrame, CClickScreenDemo)->Name("ClickScreen")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_DemoFrame, CDecalsDemo)->Name("Decals")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_DemoFrame, CPortalDemo)->Name("PortalMap")->ArgName("map")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
