// The same sphere sweeps and rays through Bullet (convexSweepTest, rayTest on a
// btBvhTriangleMeshShape) and through the engine's mesh queries, in one run: the Click
// Screen room and a 20,000-triangle height field. Before timing, every query is run
// through both and the answers compared; afterwards the times are printed as ratios.
#include <benchmark/benchmark.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RoomInterior.h"
#include "TerrainMesh.h"
#include "app/DemoModels.h"
#include "geometry/Mesh.h"
#include "physics/ClickScreenDemo.h"
#include "physics/MeshQueries.h"

namespace {

constexpr int kQueryCount = 4096;
constexpr float kRadius = kClickScreenBallRadius;
// Largest difference of the two contact positions along the motion, in world units,
// that counts as agreement: Bullet's convex cast stops within its own tolerance of the
// contact.
constexpr double kAgreementUnits = 1e-2;

struct CQuery {
    CVector start;
    CVector move;
};

btVector3 ToBullet(const CVector& v) { return btVector3(v.x, v.y, v.z); }

// Distance from point to the convex polygon, in double precision.
double DistanceToPolygon(const CMesh& mesh, const CPolygon& polygon, const CVector& point)
{
    const CVector& v0 = mesh.vertices[polygon.vertexIndices[0]].position;
    const double plane = point.Subtract(v0).Dot(polygon.normal);
    const CVector foot = point.Subtract(polygon.normal.Scale(static_cast<float>(plane)));
    if (polygon.ContainsPoint(foot, mesh.vertices))
        return std::fabs(plane);
    double best = 1e30;
    for (int i = 0; i < polygon.cornerCount; ++i) {
        const CVector& a = mesh.vertices[polygon.vertexIndices[i]].position;
        const CVector& b = mesh.vertices[polygon.vertexIndices[(i + 1) % polygon.cornerCount]].position;
        const CVector ab = b.Subtract(a);
        const double s = std::clamp(static_cast<double>(point.Subtract(a).Dot(ab)) / ab.Dot(ab), 0.0, 1.0);
        const CVector d = point.Subtract(a.Add(ab.Scale(static_cast<float>(s))));
        best = std::min(best, std::sqrt(static_cast<double>(d.Dot(d))));
    }
    return best;
}

bool IsClear(const CMesh& mesh, const CVector& centre)
{
    for (int i = 0; i < mesh.polygonCount; ++i)
        if (DistanceToPolygon(mesh, mesh.polygons[i], centre) <= kRadius + 0.01)
            return false;
    return true;
}

CVector RandomDirection(std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    CVector dir(0, 0, 0);
    while (!dir.Normalize())
        dir = CVector(unit(random), unit(random), unit(random));
    return dir;
}

// The queries_bench motions: starts anywhere in the room, clear of its surfaces, moves of
// up to 40 units in random directions.
std::vector<CQuery> RoomQueries(const CMesh& room)
{
    std::mt19937 random(42);
    std::uniform_real_distribution<float> across(-46.0f, 46.0f);
    std::uniform_real_distribution<float> height(-36.0f, 46.0f);
    std::uniform_real_distribution<float> length(0.1f, 40.0f);
    std::vector<CQuery> queries;
    while (queries.size() < kQueryCount) {
        const CVector start(across(random), height(random), across(random));
        const CVector move = RandomDirection(random).Scale(length(random));
        if (IsInsideRoom(room, start) && IsClear(room, start))
            queries.push_back({start, move});
    }
    return queries;
}

// Starts above the field's highest point by more than the radius, moves of up to 40
// units, biased downwards so that most of them reach the surface.
std::vector<CQuery> TerrainQueries(float amplitude, float half)
{
    std::mt19937 random(43);
    std::uniform_real_distribution<float> across(-half, half);
    std::uniform_real_distribution<float> height(amplitude + kRadius + 0.1f, amplitude + 20.0f);
    std::uniform_real_distribution<float> length(0.1f, 40.0f);
    std::vector<CQuery> queries;
    while (queries.size() < kQueryCount) {
        CVector dir = RandomDirection(random);
        dir = CVector(dir.x, -std::fabs(dir.y) - 0.2f, dir.z);
        dir.Normalize();
        queries.push_back({CVector(across(random), height(random), across(random)), dir.Scale(length(random))});
    }
    return queries;
}

// One mesh as a Bullet collision world of a single static triangle mesh, its polygons
// fanned into triangles whose corner order gives Bullet's normal the polygon's direction.
class CBulletScene {
public:
    explicit CBulletScene(const CMesh& mesh)
        : m_dispatcher(&m_configuration), m_world(&m_dispatcher, &m_broadphase, &m_configuration), m_sphere(kRadius)
    {
        for (int i = 0; i < mesh.polygonCount; ++i) {
            const CPolygon& p = mesh.polygons[i];
            if (!p.enabled)
                continue;
            for (int k = 1; k + 1 < p.cornerCount; ++k)
                m_triangles.addTriangle(ToBullet(mesh.vertices[p.vertexIndices[0]].position),
                                        ToBullet(mesh.vertices[p.vertexIndices[k + 1]].position),
                                        ToBullet(mesh.vertices[p.vertexIndices[k]].position));
        }
        m_shape = std::make_unique<btBvhTriangleMeshShape>(&m_triangles, true);
        m_object.setCollisionShape(m_shape.get());
        m_world.addCollisionObject(&m_object);
        m_world.updateAabbs();
    }
    ~CBulletScene() { m_world.removeCollisionObject(&m_object); }

    // The fraction of the first contact, or a negative value for none.
    double Sweep(const CQuery& q) const
    {
        btTransform from;
        from.setIdentity();
        from.setOrigin(ToBullet(q.start));
        btTransform to;
        to.setIdentity();
        to.setOrigin(ToBullet(q.start.Add(q.move)));
        btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
        m_world.convexSweepTest(&m_sphere, from, to, result);
        return result.hasHit() ? result.m_closestHitFraction : -1.0;
    }
    // Front faces only, as the engine's rays.
    double Ray(const CQuery& q) const
    {
        const btVector3 from = ToBullet(q.start);
        const btVector3 to = ToBullet(q.start.Add(q.move));
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        result.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        m_world.rayTest(from, to, result);
        return result.hasHit() ? result.m_closestHitFraction : -1.0;
    }

private:
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btCollisionWorld m_world;
    btTriangleMesh m_triangles;
    std::unique_ptr<btBvhTriangleMeshShape> m_shape;
    btCollisionObject m_object;
    btSphereShape m_sphere;
};

struct CEngineHit {
    bool hit;
    float fraction;
    bool onPoint;  // the vertex pass found it
};

CEngineHit EngineSweep(const CMesh& mesh, const CQuery& q, bool withTree)
{
    float fraction = 100.0f;
    CVector normal;
    CPolygon* polygon = nullptr;
    const bool hit = SweepSphereAgainstMesh(mesh.polygons, mesh.polygonCount, mesh.vertices, mesh.vertexCount,
                                            q.start, q.move, kRadius, fraction, normal, polygon, nullptr,
                                            withTree ? &mesh.tree : nullptr);
    return {hit, fraction, hit && polygon == nullptr};
}

CEngineHit EngineRay(const CMesh& mesh, const CQuery& q, bool withTree)
{
    float fraction = 1.0f;
    CVector point;
    CPolygon* polygon = nullptr;
    const bool hit = IntersectRayWithMesh(mesh.polygons, mesh.polygonCount, mesh.vertices, q.start, q.move,
                                          fraction, point, polygon, withTree ? &mesh.tree : nullptr);
    return {hit, fraction, false};
}

// The earliest contact with any vertex, tested whether or not a face or edge was hit.
float EarliestVertexContact(const CMesh& mesh, const CQuery& q)
{
    float fraction = 100.0f;
    CVector normal;
    for (int i = 0; i < mesh.vertexCount; ++i)
        mesh.vertices[i].position.SweepSphereAgainstPoint(q.start, q.move, kRadius, fraction, normal);
    return fraction;
}

struct CScene {
    std::string name;
    CMesh mesh;
    std::vector<CQuery> queries;
    std::unique_ptr<CBulletScene> bullet;
};

std::vector<std::unique_ptr<CScene>>& Scenes()
{
    static std::vector<std::unique_ptr<CScene>> scenes;
    return scenes;
}

void BuildScenes()
{
    auto room = std::make_unique<CScene>();
    room->name = "room";
    BuildRoomModel(room->mesh);
    room->queries = RoomQueries(room->mesh);
    auto terrain = std::make_unique<CScene>();
    terrain->name = "terrain";
    constexpr int kCells = 100;  // 2 x 100 x 100 = 20,000 triangles
    constexpr float kAmplitude = 3.0f;
    BuildTerrainMesh(terrain->mesh, kCells, 1.0f, kAmplitude);
    terrain->queries = TerrainQueries(kAmplitude, 0.5f * kCells - 2.0f);
    for (auto* scene : {room.get(), terrain.get()})
        scene->bullet = std::make_unique<CBulletScene>(scene->mesh);
    Scenes().push_back(std::move(room));
    Scenes().push_back(std::move(terrain));
}

// Runs every query through both and prints how they agree; false when a difference is
// left that neither the tolerance nor the vertex rule explains.
bool CompareAnswers(const CScene& scene)
{
    int hits = 0;
    int agree = 0;
    int vertexRule = 0;
    int pointHits = 0;
    int differ = 0;
    double worst = 0.0;
    for (const CQuery& q : scene.queries) {
        const CEngineHit engine = EngineSweep(scene.mesh, q, true);
        const double peer = scene.bullet->Sweep(q);
        const double length = std::sqrt(static_cast<double>(q.move.Dot(q.move)));
        hits += engine.hit ? 1 : 0;
        pointHits += engine.onPoint ? 1 : 0;
        if (engine.hit != (peer >= 0.0)) {
            ++differ;
            continue;
        }
        if (!engine.hit)
            continue;
        const double gap = (engine.fraction - peer) * length;
        if (std::fabs(gap) <= kAgreementUnits) {
            ++agree;
            worst = std::max(worst, std::fabs(gap));
        } else if (gap > 0.0 && !engine.onPoint &&
                   std::fabs((EarliestVertexContact(scene.mesh, q) - peer) * length) <= kAgreementUnits) {
            // Bullet touched a vertex first; the engine tests vertices only when no face
            // or edge is hit, and so reports the later face or edge contact.
            ++vertexRule;
        } else {
            ++differ;
        }
    }
    std::printf("%-8s sweeps: %zu, hits %d (%d on vertices), same fraction within %.3f units %d (largest gap %.2e), "
                "later by the vertex rule %d, unexplained %d\n",
                scene.name.c_str(), scene.queries.size(), hits, pointHits, kAgreementUnits, agree, worst, vertexRule,
                differ);

    int rayHits = 0;
    int rayAgree = 0;
    int rayDiffer = 0;
    double rayWorst = 0.0;
    for (const CQuery& q : scene.queries) {
        const CEngineHit engine = EngineRay(scene.mesh, q, true);
        const double peer = scene.bullet->Ray(q);
        const double length = std::sqrt(static_cast<double>(q.move.Dot(q.move)));
        rayHits += engine.hit ? 1 : 0;
        const double gap = engine.hit && peer >= 0.0 ? std::fabs(engine.fraction - peer) * length : 0.0;
        if (engine.hit != (peer >= 0.0) || gap > kAgreementUnits) {
            ++rayDiffer;
        } else if (engine.hit) {
            ++rayAgree;
            rayWorst = std::max(rayWorst, gap);
        }
    }
    std::printf("%-8s rays: %zu, hits %d, same fraction %d (largest gap %.2e), unexplained %d\n", scene.name.c_str(),
                scene.queries.size(), rayHits, rayAgree, rayWorst, rayDiffer);
    return differ == 0 && rayDiffer == 0;
}

enum class EQuery { kSweep, kRay };
enum class EPeer { kBullet, kTree, kScan };

void BM_Query(benchmark::State& state, int sceneIndex, EQuery kind, EPeer peer)
{
    const CScene& scene = *Scenes()[static_cast<size_t>(sceneIndex)];
    size_t i = 0;
    for (auto _ : state) {
        const CQuery& q = scene.queries[i++ % scene.queries.size()];
        if (peer == EPeer::kBullet)
            benchmark::DoNotOptimize(kind == EQuery::kSweep ? scene.bullet->Sweep(q) : scene.bullet->Ray(q));
        else
            benchmark::DoNotOptimize(kind == EQuery::kSweep ? EngineSweep(scene.mesh, q, peer == EPeer::kTree)
                                                            : EngineRay(scene.mesh, q, peer == EPeer::kTree));
    }
}

// Keeps the time per query of every run, by name, to print the ratios.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

const char* const kPeerNames[] = {"bullet", "tree", "scan"};

std::string RunName(const std::string& scene, const char* query, int peer)
{
    return scene + "/" + query + "/" + kPeerNames[peer];
}

}  // namespace

int main(int argc, char** argv)
{
    BuildScenes();
    bool agreed = true;
    for (const auto& scene : Scenes())
        agreed = CompareAnswers(*scene) && agreed;

    const char* const queryNames[] = {"sweep", "ray"};
    for (size_t s = 0; s < Scenes().size(); ++s)
        for (int kind = 0; kind < 2; ++kind)
            for (int peer = 0; peer < 3; ++peer)
                benchmark::RegisterBenchmark(RunName(Scenes()[s]->name, queryNames[kind], peer).c_str(), BM_Query,
                                             static_cast<int>(s), static_cast<EQuery>(kind),
                                             static_cast<EPeer>(peer));
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n| scene | query | Bullet | engine (tree) | ratio | engine (scan) | ratio |\n|---|---|---|---|---|---|---|\n");
    for (const auto& scene : Scenes()) {
        for (const char* query : queryNames) {
            const auto find = [&](int peer) {
                const auto it = reporter.times.find(RunName(scene->name, query, peer));
                return it == reporter.times.end() ? 0.0 : it->second;
            };
            const double bullet = find(0);
            if (bullet <= 0.0)
                continue;
            std::printf("| %s | %s | %.0f ns | %.0f ns | %.3f | %.0f ns | %.3f |\n", scene->name.c_str(), query,
                        bullet, find(1), find(1) / bullet, find(2), find(2) / bullet);
        }
    }
    benchmark::Shutdown();
    return agreed ? 0 : 1;
}
