/*
 * Times the sphere sweep and the ray query against the room's mesh, each once with the polygon
 * tree and once without, then whole ball steps that are handed a sphere query on the same mesh.
 * The room is built before each timed loop, so its construction stays out of the figures. The
 * sweeps and rays cycle through a pool of motions drawn beforehand, while the ball benchmarks draw
 * launches and frame times inside the timing. The last benchmark is also a check: its run ends in
 * an error if a ball gets out.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "RoomInterior.h"
#include "app/DemoModels.h"
#include "geometry/Mesh.h"
#include "physics/BallMotion.h"
#include "physics/ClickScreenDemo.h"
#include "physics/MeshQueries.h"
#include "physics/MeshSphereQuery.h"

namespace {

// Size of the pool of motions. A benchmark that runs longer wraps round, so iteration 4096 uses
// motion 0 again.
constexpr int kQueryCount = 4096;

struct CMotion {
    CVector start;
    CVector move;
};

// Starts clear of the room's surfaces and moves of up to maxLength in random directions
// (with 40 units, about a fifth of the sphere sweeps reach a surface).
std::vector<CMotion> RandomMotions(float maxLength)
{
    // The fixed seed gives the tree and no-tree variants the same motions, so their times can be
    // compared directly.
    std::mt19937 random(42);
    std::uniform_real_distribution<float> across(-46.0f, 46.0f);
    std::uniform_real_distribution<float> height(-36.0f, 46.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> length(0.1f, maxLength);
    std::vector<CMotion> motions;
    while (motions.size() < kQueryCount) {
        CVector dir(unit(random), unit(random), unit(random));
        // A direction that cannot be normalized is dropped and drawn again; the loop counts stored
        // motions, so the pool still ends up with exactly kQueryCount entries.
        if (!dir.Normalize())
            continue;
        motions.push_back({CVector(across(random), height(random), across(random)), dir.Scale(length(random))});
    }
    return motions;
}

// With the mesh's tree, and as the plain scan over every polygon (no tree).
template <bool kWithTree>
void BM_SweepSphereAgainstMesh(benchmark::State& state)
{
    CMesh room;
    BuildRoomModel(room);
    const CPolygonTree* tree = kWithTree ? &room.tree : nullptr;
    const std::vector<CMotion> motions = RandomMotions(40.0f);
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const CMotion& m = motions[i++ % motions.size()];
        // The results start afresh in each iteration, so no sweep sees the fraction or polygon
        // left by the one before.
        float fraction = kBallNoHitFraction;
        CVector normal;
        CPolygon* hitPolygon = nullptr;
        hits += SweepSphereAgainstMesh(room.polygons, room.polygonCount, room.vertices, room.vertexCount, m.start,
                                       m.move, kClickScreenBallRadius, fraction, normal, hitPolygon, nullptr, tree);
        benchmark::DoNotOptimize(fraction);
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK_TEMPLATE(BM_SweepSphereAgainstMesh, true);
BENCHMARK_TEMPLATE(BM_SweepSphereAgainstMesh, false);

template <bool kWithTree>
void BM_IntersectRayWithMesh(benchmark::State& state)
{
    CMesh room;
    BuildRoomModel(room);
    const CPolygonTree* tree = kWithTree ? &room.tree : nullptr;
    const std::vector<CMotion> rays = RandomMotions(1.0f);
    size_t i = 0;
    for (auto _ : state) {
        const CMotion& ray = rays[i++ % rays.size()];
        float fraction = 1e30f;
        CVector hitPoint;
        CPolygon* hitPolygon = nullptr;
        benchmark::DoNotOptimize(IntersectRayWithMesh(room.polygons, room.polygonCount, room.vertices, ray.start,
                                                      ray.move, fraction, hitPoint, hitPolygon, tree));
    }
}
BENCHMARK_TEMPLATE(BM_IntersectRayWithMesh, true);
BENCHMARK_TEMPLATE(BM_IntersectRayWithMesh, false);

// One Click Screen frame of the ball in the room per iteration.
void BM_AdvanceBallInRoom(benchmark::State& state)
{
    CMesh room;
    BuildRoomModel(room);
    const CMeshSphereQuery query(room);
    std::mt19937 random(7);
    CBallState ball;
    LaunchInsideRoom(ball, random);
    int frame = 0;
    for (auto _ : state) {
        // Launches the ball again on frames 1000, 2000 and so on, so a long run does not time just
        // the late part of a single flight. The launch itself is timed too.
        if (++frame % 1000 == 0)
            LaunchInsideRoom(ball, random);
        AdvanceBall(ball, RandomFrameMs(random), kClickScreenGravity, kClickScreenBallRadius,
                    kClickScreenInverseRadius, &query);
        benchmark::DoNotOptimize(ball.frame.position);
    }
}
BENCHMARK(BM_AdvanceBallInRoom);

// The containment check at ten times the test's length: 20,000 launches of 1,000 frames.
void BM_BallNeverLeavesTheRoom(benchmark::State& state)
{
    constexpr int kLaunches = 20000;
    constexpr int kFramesPerLaunch = 1000;
    CMesh room;
    BuildRoomModel(room);
    const CMeshSphereQuery query(room);
    for (auto _ : state) {
        // Seeded inside the loop, so each pass replays the same launches and a reported escape can
        // be reproduced.
        std::mt19937 random(20261221);
        int escapes = 0;
        for (int launch = 0; launch < kLaunches; ++launch) {
            CBallState ball;
            LaunchInsideRoom(ball, random);
            for (int frame = 0; frame < kFramesPerLaunch; ++frame) {
                AdvanceBall(ball, RandomFrameMs(random), kClickScreenGravity, kClickScreenBallRadius,
                            kClickScreenInverseRadius, &query);
                // Tested after each step, so an excursion between two launches cannot go
                // unnoticed. The break ends this launch alone, which counts a ball at most once.
                if (!IsInsideRoom(room, ball.frame.position)) {
                    ++escapes;
                    break;
                }
            }
        }
        state.counters["escapes"] = escapes;
        // The planned total, 20,000 x 1,000 = 20,000,000, which is reached when no launch ends
        // early.
        state.counters["frames"] = static_cast<double>(kLaunches) * kFramesPerLaunch;
        if (escapes != 0)
            state.SkipWithError("a ball left the room");
    }
}
BENCHMARK(BM_BallNeverLeavesTheRoom)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
