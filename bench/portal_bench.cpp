// Cost of the portal engine's per-frame work without drawing: one Render traversal of the
// second built-in map from the demo's start, ray and sphere queries over that map, and
// traversals of generated grid maps seen from inside.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "TestPortalMaps.h"
#include "ViewTrackingRenderer.h"
#include "geometry/Mesh.h"
#include "portal/BuiltInMaps.h"
#include "portal/Frustum.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"

namespace {

// Draws nothing; counts the sectors handed to it.
class CSectorCounter : public CViewTrackingRenderer {
public:
    int sectorDraws = 0;

    void DrawPolygons(const CPolygon*, int count, const CVertex*, const CColor*, int, CTexture**, CDecalSet*, bool,
                      CLightList*, CTexture*, const CObjectFrame*) override
    {
        if (count > 1)
            ++sectorDraws;
    }
};

CObjectFrame Camera(const CVector& position, float yawDegrees)
{
    const float a = yawDegrees * 3.14159265f / 180.0f;
    CObjectFrame camera;
    camera.axis2 = CVector(std::sin(a), 0, std::cos(a));
    camera.axis1 = CVector(0, 1, 0);
    camera.axis0 = camera.axis1.Cross(camera.axis2);
    camera.position = position;
    return camera;
}

struct Scene {
    CPortalMap map;
    CMesh object;
    CSectorCounter renderer;
    CFrustum frustum;
    CObjectFrame camera;

    void Aim(const CObjectFrame& view)
    {
        camera = view;
        map.avatar.mesh = &object;
        map.avatar.frame = camera;
        map.prop.mesh = &object;
        map.prop.frame = camera;
        ViewFrustum(frustum, camera);
    }
    void Frame()
    {
        renderer.LoadIdentity();
        renderer.ApplyCameraFrame(&camera);
        map.Render(&renderer, frustum, -1, true);
    }
};

void BM_RenderMap2FromStart(benchmark::State& state)
{
    Scene scene;
    BuildMap2(scene.map);
    scene.Aim(Camera(CVector(7, 2, 5), 0));
    scene.Frame();
    scene.renderer.sectorDraws = 0;
    for (auto _ : state)
        scene.Frame();
    state.counters["sectors/frame"] =
        benchmark::Counter(double(scene.renderer.sectorDraws) / double(state.iterations()));
}
BENCHMARK(BM_RenderMap2FromStart);

// Rays from points inside the map in a fan of directions, each as long as the demo's clicks.
void BM_RayHitMap2(benchmark::State& state)
{
    CPortalMap map;
    BuildMap2(map);
    std::vector<CVector> directions;
    for (int i = 0; i < 64; ++i) {
        const float a = float(i) * 0.0981748f;
        directions.push_back(CVector(std::sin(a), 0.2f * std::cos(3.0f * a), std::cos(a)));
        directions.back().Normalize();
    }
    const CVector origin(7, 2, 5);
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        float fraction = 100000.0f;
        CVector point;
        CPolygon* polygon = nullptr;
        CSector* sector = nullptr;
        CPortal* portal = nullptr;
        hits += map.RayHit(origin, directions[i], fraction, point, polygon, sector, portal) ? 1 : 0;
        benchmark::DoNotOptimize(fraction);
        i = (i + 1) % directions.size();
    }
    state.counters["hit rate"] = benchmark::Counter(double(hits) / double(state.iterations()));
}
BENCHMARK(BM_RayHitMap2);

// The ball's sweep: radius 0.5, one 20 ms step of a thrown ball in a fan of directions.
void BM_SphereHitMap2(benchmark::State& state)
{
    CPortalMap map;
    BuildMap2(map);
    std::vector<CVector> steps;
    for (int i = 0; i < 64; ++i) {
        const float a = float(i) * 0.0981748f;
        steps.push_back(CVector(std::sin(a), -0.3f, std::cos(a)).Scale(3.0f));
    }
    const CVector centre(7, 1, 5);
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        float fraction = 100.0f;
        CVector normal;
        CPolygon* polygon = nullptr;
        CSector* sector = nullptr;
        CPortal* portal = nullptr;
        hits += map.SphereHit(centre, steps[i], 0.5f, fraction, polygon, normal, sector, portal) ? 1 : 0;
        benchmark::DoNotOptimize(fraction);
        i = (i + 1) % steps.size();
    }
    state.counters["hit rate"] = benchmark::Counter(double(hits) / double(state.iterations()));
}
BENCHMARK(BM_SphereHitMap2);

// Views of generated grids of 4-unit cells. Open grids lead to every cell along many
// paths, and the traversal follows each path that stays visible; row-corridor grids lead
// to every cell along one. With the start sector given, the cost follows the sectors
// seen; with -1 (as the demo renders), finding the eye's sector adds a pass over every
// sector of the map.
struct GridView {
    int size;
    GridOpenings openings;
    float x, z;        // eye, at height 2
    float yawDegrees;  // 0 looks along +z, 90 along +x
    bool knownStart;
};

void RenderGrid(benchmark::State& state, GridView view)
{
    Scene scene;
    BuildGridMap(scene.map, view.size, view.size, 4.0f, 4.0f, view.openings);
    scene.Aim(Camera(CVector(view.x, 2, view.z), view.yawDegrees));
    const int start = view.knownStart ? int(view.z / 4.0f) * view.size + int(view.x / 4.0f) : -1;
    auto frame = [&]() {
        scene.renderer.LoadIdentity();
        scene.renderer.ApplyCameraFrame(&scene.camera);
        scene.map.Render(&scene.renderer, scene.frustum, start, true);
    };
    frame();
    scene.renderer.sectorDraws = 0;
    for (auto _ : state)
        frame();
    const double sectors = double(scene.renderer.sectorDraws);
    state.counters["sectors/frame"] = benchmark::Counter(sectors / double(state.iterations()));
    state.counters["map sectors"] = benchmark::Counter(double(view.size) * double(view.size));
    state.counters["per sector"] =
        benchmark::Counter(sectors, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

constexpr float kWallZ16 = 4.0f * 16 - 1.0f;
constexpr float kWallZ64 = 4.0f * 64 - 1.0f;
BENCHMARK_CAPTURE(RenderGrid, open16_across, GridView{16, GridOpenings::All, 1.1f, 1.3f, 45.0f, true});
BENCHMARK_CAPTURE(RenderGrid, corridor16_along, GridView{16, GridOpenings::RowCorridors, 2, 34, 90.0f, true});
BENCHMARK_CAPTURE(RenderGrid, corridor64_along, GridView{64, GridOpenings::RowCorridors, 2, 130, 90.0f, true});
BENCHMARK_CAPTURE(RenderGrid, open16_wall_known_start, GridView{16, GridOpenings::All, 34, kWallZ16, 0.0f, true});
BENCHMARK_CAPTURE(RenderGrid, open64_wall_known_start, GridView{64, GridOpenings::All, 130, kWallZ64, 0.0f, true});
BENCHMARK_CAPTURE(RenderGrid, open16_wall_find_start, GridView{16, GridOpenings::All, 34, kWallZ16, 0.0f, false});
BENCHMARK_CAPTURE(RenderGrid, open64_wall_find_start, GridView{64, GridOpenings::All, 130, kWallZ64, 0.0f, false});
BENCHMARK_CAPTURE(RenderGrid, corridor64_along_find_start,
                  GridView{64, GridOpenings::RowCorridors, 2, 130, 90.0f, false});

// Open grids of 10-unit cells seen along the diagonal from the corner cell: from its
// centre (5, 5), where the view's edges run through rows of lattice corners, and from a
// generic point. Counters from the traversal's own statistics.
struct OpenGridView {
    int size;
    float x, z;  // eye, at height 5
};

void TraverseOpenGrid(benchmark::State& state, OpenGridView view)
{
    Scene scene;
    BuildGridMap(scene.map, view.size, view.size, 10.0f, 10.0f);
    scene.Aim(Camera(CVector(view.x, 5, view.z), 45.0f));
    scene.Frame();
    scene.renderer.sectorDraws = 0;
    for (auto _ : state)
        scene.Frame();
    const CTraversalStats& stats = scene.map.GetTraversalStats();
    const double sectors = double(scene.renderer.sectorDraws) / double(state.iterations());
    state.counters["sectors drawn"] = benchmark::Counter(sectors);
    state.counters["walks"] = benchmark::Counter(double(stats.walks));
    state.counters["walks/sector"] = benchmark::Counter(double(stats.walks) / sectors);
    state.counters["largest volume"] = benchmark::Counter(double(stats.largestVolumePlanes));
    state.counters["per sector drawn"] =
        benchmark::Counter(double(scene.renderer.sectorDraws), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(TraverseOpenGrid, centre16, OpenGridView{16, 5, 5})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TraverseOpenGrid, centre32, OpenGridView{32, 5, 5})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TraverseOpenGrid, centre64, OpenGridView{64, 5, 5})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TraverseOpenGrid, centre128, OpenGridView{128, 5, 5})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TraverseOpenGrid, generic16, OpenGridView{16, 3.71f, 2.93f})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TraverseOpenGrid, generic32, OpenGridView{32, 3.71f, 2.93f})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TraverseOpenGrid, generic64, OpenGridView{64, 3.71f, 2.93f})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TraverseOpenGrid, generic128, OpenGridView{128, 3.71f, 2.93f})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
