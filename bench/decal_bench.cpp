// Cost of placing one decal on the wall of the Decals demo: the clip alone, and the whole
// AddDecal with the record recycled through the decal pool (as repeated clicks and
// resets do).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "TestPolygon.h"
#include "decal/DecalSet.h"
#include "texture/Texture.h"

namespace {

// Where the template lands and how large it is.
struct Placement {
    const char* name;
    float x;
    float y;
    float halfSize;
};
constexpr Placement kPlacements[] = {
    {"inside", 12.0f, 10.0f, 2.0f},       // whole template kept
    {"corner", 5.0f, 1.0f, 2.0f},         // cut by two edges around corner 0
    {"bullet", 12.0f, 10.0f, 0.25f},      // the small bullet-hole template
    {"covering", 12.5f, 10.0f, 20.0f},    // template larger than the wall
};

// The demo's wall with its mapping and 2-texel-per-unit lightmap, and a textured template.
struct Scene {
    CTestPolygon wall{{{5, 0, 0}, {20, 5, 0}, {25, 15, 0}, {15, 20, 0}, {0, 15, 0}},
                      {{0, 1}, {-1, 4}, {-3, 5}, {-4, 3}, {-3, 0}}};
    CTexture lightmap;
    CTexture* lightmaps[1] = {&lightmap};
    CTexture picture;
    std::unique_ptr<CTestPolygon> decal;
    CDecalSet sets[1];

    explicit Scene(const Placement& p)
    {
        wall.polygon.decalSetIndex = 0;
        wall.polygon.decalPartner = &wall.polygon;
        wall.polygon.ComputeTextureAxes(wall.Vertices());
        wall.polygon.lightmapIndex = 0;
        wall.polygon.BuildLightmap(wall.Vertices(), lightmaps, 2.0f);
        const float h = p.halfSize;
        decal = std::make_unique<CTestPolygon>(
            std::vector<CVector>{{p.x + h, p.y + h, 0}, {p.x - h, p.y + h, 0}, {p.x - h, p.y - h, 0}, {p.x + h, p.y - h, 0}},
            std::vector<CTexCoord>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}, &picture);
        decal->polygon.ComputeTextureAxes(decal->Vertices());
    }
};

void BM_ClipDecal(benchmark::State& state)
{
    const Placement& p = kPlacements[state.range(0)];
    Scene scene(p);
    CVector points[CPolygon::kMaxDecalPoints];
    for (auto _ : state) {
        int count = 0;
        bool clipped = scene.wall.polygon.ClipDecal(scene.decal->polygon, scene.decal->Vertices(),
                                                    scene.wall.Vertices(), points, count);
        benchmark::DoNotOptimize(clipped);
        benchmark::DoNotOptimize(points);
    }
    state.SetLabel(p.name);
}

void BM_AddDecal(benchmark::State& state)
{
    const Placement& p = kPlacements[state.range(0)];
    Scene scene(p);
    for (auto _ : state) {
        scene.wall.polygon.AddDecal(scene.decal->polygon, scene.decal->Vertices(), scene.wall.Vertices(), scene.sets,
                                    nullptr);
        scene.sets[0].ClearDecals();
        scene.sets[0].ReleaseDecals();
    }
    state.SetLabel(p.name);
}

BENCHMARK(BM_ClipDecal)->DenseRange(0, 3)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_AddDecal)->DenseRange(0, 3)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
