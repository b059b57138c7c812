#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GridCameras.h"
#include "ViewTrackingRenderer.h"
#include "TestPortalMaps.h"
#include "geometry/Mesh.h"
#include "geometry/Vertex.h"
#include "portal/BuiltInMaps.h"
#include "portal/Frustum.h"
#include "portal/PolygonClipping.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"

namespace {

// What the traversal asks the renderer to do, with the mirror depth at the time.
struct Call {
    enum Kind {
        Sector, Window, Mesh, Stencil, StencilIncrement, StencilEqual, StencilDecrement, ClipPlane, NoClip,
        ColorWrite, DepthWrite, Culling, DepthFunc, FrontFace
    };
    Kind kind;
    int value;            // sector index, mesh number, on/off, stencil reference or depth-function code
    unsigned depth;
    CVector normal;       // ClipPlane; Sector: the clip plane it is drawn with, as a world plane
    CVector point;        // ClipPlane; Sector: as normal
    bool clipped;         // Sector: drawn with the clip plane on
    int walks;            // sector walks the frame's traversal had made by then
};

class CRecordingRenderer : public CViewTrackingRenderer {
public:
    explicit CRecordingRenderer(const CPortalMap& map) : m_map(map) {}

    std::vector<Call> calls;
    const CMesh* meshes[2] = {nullptr, nullptr};
    bool stencilOn = false;
    bool clipOn = false;

    void DrawPolygons(const CPolygon* polygons, int count, const CVertex*, const CColor*, int, CTexture**,
                      CDecalSet*, bool, CLightList*, CTexture*, const CObjectFrame*) override
    {
        for (int s = 0; s < m_map.sectorCount; ++s) {
            if (polygons == m_map.GetSector(s)->polygons && count == m_map.GetSector(s)->polygonCount) {
                Add(Call::Sector, s);
                NoteClipPlane(calls.back());
                return;
            }
        }
        Add(Call::Window, count);
    }
    void DrawMesh(const CMesh* mesh, const CColor*, int) override { Add(Call::Mesh, mesh == meshes[0] ? 0 : 1); }
    void EnableStencil(bool on) override
    {
        stencilOn = on;
        Add(Call::Stencil, on ? 1 : 0);
    }
    void StencilIncrement(uint8_t ref, bool) override { Add(Call::StencilIncrement, ref); }
    void StencilEqual(uint8_t ref) override { Add(Call::StencilEqual, ref); }
    void StencilDecrement(uint8_t ref, bool) override { Add(Call::StencilDecrement, ref); }
    void SetClipPlane(const CVector* normal, const CVector* point) override
    {
        clipOn = true;
        Add(Call::ClipPlane, 0);
        calls.back().normal = *normal;
        calls.back().point = *point;
        // GL keeps the plane in eye coordinates: as the camera was when it was set.
        m_clipNormal = ToLocal(GetViewFrame(), *normal, false);
        m_clipPoint = ToLocal(GetViewFrame(), *point, true);
    }
    void DisableClipPlane() override
    {
        clipOn = false;
        Add(Call::NoClip, 0);
    }
    void EnableColorWrite(bool on) override { Add(Call::ColorWrite, on ? 1 : 0); }
    void EnableDepthWrite(bool on) override { Add(Call::DepthWrite, on ? 1 : 0); }
    void EnableCulling(bool on) override { Add(Call::Culling, on ? 1 : 0); }
    void SetDepthFunc(int code) override { Add(Call::DepthFunc, code); }
    void SetFrontFaceClockwise(bool clockwise) override
    {
        CViewTrackingRenderer::SetFrontFaceClockwise(clockwise);
        Add(Call::FrontFace, clockwise ? 1 : 0);
    }

    std::vector<int> SectorsDrawnAt(unsigned depth) const
    {
        std::vector<int> sectors;
        for (const Call& call : calls)
            if (call.kind == Call::Sector && call.depth == depth)
                sectors.push_back(call.value);
        return sectors;
    }
    unsigned DeepestDraw() const
    {
        unsigned deepest = 0;
        for (const Call& call : calls)
            if (call.kind == Call::Sector || call.kind == Call::Mesh)
                deepest = std::max(deepest, call.depth);
        return deepest;
    }
    // The calls made while the mirror depth was depth, as words: a kind and its value
    // (a clip plane by the z of its point), separated by spaces.
    std::string TraceAt(unsigned depth) const
    {
        static const char* const kNames[] = {"Sector",   "Window",     "Mesh",    "Stencil",   "Inc",
                                             "Equal",    "Dec",        "Clip",    "NoClip",    "Color",
                                             "DepthWrite", "Cull",     "DepthFunc", "FrontCW"};
        std::string trace;
        for (const Call& call : calls) {
            if (call.depth != depth)
                continue;
            if (!trace.empty())
                trace += ' ';
            trace += kNames[call.kind];
            if (call.kind == Call::ClipPlane)
                trace += "(z=" + std::to_string(int(call.point.z)) + ")";
            else if (call.kind != Call::Window && call.kind != Call::NoClip)
                trace += "(" + std::to_string(call.value) + ")";
        }
        return trace;
    }
    int Count(Call::Kind kind) const
    {
        return int(std::count_if(calls.begin(), calls.end(), [kind](const Call& c) { return c.kind == kind; }));
    }

private:
    void Add(Call::Kind kind, int value)
    {
        calls.push_back(Call{kind, value, m_map.mirrorDepth, {}, {}, false, m_map.GetTraversalStats().walks});
    }
    // A sector's call gets the clip plane in force, as a world plane under the present
    // camera.
    void NoteClipPlane(Call& call)
    {
        call.clipped = clipOn;
        call.normal = ToWorld(GetViewFrame(), m_clipNormal, false);
        call.point = ToWorld(GetViewFrame(), m_clipPoint, true);
    }
    static CVector ToLocal(const CObjectFrame& frame, const CVector& v, bool point)
    {
        const CVector g = point ? v.Subtract(frame.position) : v;
        return CVector(g.Dot(frame.axis0), g.Dot(frame.axis1), g.Dot(frame.axis2));
    }
    static CVector ToWorld(const CObjectFrame& frame, const CVector& v, bool point)
    {
        const CVector g = frame.axis0.Scale(v.x).Add(frame.axis1.Scale(v.y)).Add(frame.axis2.Scale(v.z));
        return point ? g.Add(frame.position) : g;
    }

    CVector m_clipNormal;
    CVector m_clipPoint;

    const CPortalMap& m_map;
};

CObjectFrame Camera(const CVector& position, const CVector& axis0, const CVector& axis1, const CVector& axis2)
{
    CObjectFrame camera;
    camera.axis0 = axis0;
    camera.axis1 = axis1;
    camera.axis2 = axis2;
    camera.position = position;
    return camera;
}

CObjectFrame LookingAlongZ(const CVector& position)
{
    return Camera(position, CVector(1, 0, 0), CVector(0, 1, 0), CVector(0, 0, 1));
}

// Level, looking along (1, 0, 1).
CObjectFrame LookingAlongTheDiagonal(const CVector& position)
{
    CVector axis2(1, 0, 1);
    axis2.Normalize();
    CVector axis0(1, 0, -1);
    axis0.Normalize();
    return Camera(position, axis0, CVector(0, 1, 0), axis2);
}

// A map, its two objects, a recorder and one rendered frame from a camera.
class TraversalTest : public ::testing::Test {
protected:
    CPortalMap map;
    CMesh avatarMesh;
    CMesh propMesh;
    CRecordingRenderer recorder{map};
    CFrustum frustum;

    void RenderFrom(const CObjectFrame& camera, int startSector = -1, bool backToFront = true)
    {
        map.avatar.mesh = &avatarMesh;
        map.avatar.frame = camera;
        map.prop.mesh = &propMesh;
        map.prop.frame = camera;
        recorder.meshes[0] = &avatarMesh;
        recorder.meshes[1] = &propMesh;
        recorder.LoadIdentity();
        recorder.ApplyCameraFrame(&camera);
        ViewFrustum(frustum, camera);
        map.Render(&recorder, frustum, startSector, backToFront);
    }

    void ExpectStateRestored()
    {
        EXPECT_EQ(map.mirrorDepth, 0u);
        EXPECT_FALSE(recorder.stencilOn);
        EXPECT_FALSE(recorder.clipOn);
        EXPECT_TRUE(recorder.IsFrontFaceClockwise());
        EXPECT_EQ(recorder.GetStackDepth(), 0);
    }
};

TEST_F(TraversalTest, Map2FromTheStartVisitsThroughTheMirrorFirstAndDrawsFarthestFirst)
{
    BuildMap2(map);
    RenderFrom(LookingAlongZ(CVector(7, 2, 5)));

    // Visit list 1, 4, 2, 3, drawn backwards; sector 0 lies behind portal 0, behind the eye.
    EXPECT_EQ(recorder.SectorsDrawnAt(0), (std::vector<int>{3, 2, 4, 1}));
    // The first thing done is mirror 2's pass at level 1.
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_EQ(recorder.calls[0].kind, Call::Stencil);
    EXPECT_EQ(recorder.calls[0].depth, 1u);
    const auto clip = std::find_if(recorder.calls.begin(), recorder.calls.end(),
                                   [](const Call& c) { return c.kind == Call::ClipPlane; });
    ASSERT_NE(clip, recorder.calls.end());
    EXPECT_EQ(clip->depth, 1u);
    EXPECT_FLOAT_EQ(clip->normal.z, map.portals[2].normal.z);
    EXPECT_FLOAT_EQ(clip->point.z, 15.0f);
    // The reflection starts in sector 1 and shows the avatar.
    const std::vector<int> reflected = recorder.SectorsDrawnAt(1);
    ASSERT_FALSE(reflected.empty());
    EXPECT_EQ(reflected.back(), 1);
    bool avatarInMirror = false;
    for (const Call& c : recorder.calls) {
        if (c.kind == Call::Mesh && c.value == 0) {
            EXPECT_GT(c.depth, 0u);
            avatarInMirror = true;
        }
    }
    EXPECT_TRUE(avatarInMirror);
    ExpectStateRestored();
}

struct TwoBoxCase {
    const char* name;
    CVector axis2;
    CVector axis0;
    bool backToFront;
    std::vector<int> drawn;
};

class TwoBoxTest : public TraversalTest, public ::testing::WithParamInterface<TwoBoxCase> {};

TEST_P(TwoBoxTest, DrawsTheSectorsSeenInOrder)
{
    const TwoBoxCase& c = GetParam();
    BuildMap1(map);
    RenderFrom(Camera(CVector(0, 0, 0), c.axis0, CVector(0, 1, 0), c.axis2), -1, c.backToFront);
    EXPECT_EQ(recorder.SectorsDrawnAt(0), c.drawn);
    EXPECT_EQ(recorder.Count(Call::Stencil), 0);
    // Outside mirrors only the prop is drawn.
    EXPECT_EQ(recorder.Count(Call::Mesh), 1);
    ExpectStateRestored();
}

INSTANTIATE_TEST_SUITE_P(
    Portal, TwoBoxTest,
    ::testing::Values(TwoBoxCase{"FacingThePortalFarFirst", CVector(1, 0, 0), CVector(0, 0, -1), true, {1, 0}},
                      TwoBoxCase{"FacingThePortalNearFirst", CVector(1, 0, 0), CVector(0, 0, -1), false, {0, 1}},
                      TwoBoxCase{"PortalBehind", CVector(-1, 0, 0), CVector(0, 0, 1), true, {0}},
                      TwoBoxCase{"PortalOutsideTheView", CVector(0, 0, 1), CVector(1, 0, 0), true, {0}}),
    [](const ::testing::TestParamInfo<TwoBoxCase>& info) { return info.param.name; });

TEST_F(TraversalTest, WindowsBeyondTheStorageAreCountedAsNotKept)
{
    // 24 x 24 open cells seen along the diagonal: every cell after the first is seen
    // through at least one window, more windows than the frame's statistics keep.
    BuildGridMap(map, 24, 24, 10.0f, 10.0f);
    RenderFrom(LookingAlongTheDiagonal(CVector(5, 5, 5)));
    const CTraversalStats& stats = map.GetTraversalStats();
    EXPECT_EQ(stats.walks, 24 * 24);
    EXPECT_EQ(stats.windowCount, CTraversalStats::kMaxWindows);
    EXPECT_GE(stats.windowCount + stats.windowsDropped, stats.walks - 1);
}

TEST_F(TraversalTest, SectorReachedOnTwoPathsIsDrawnOnce)
{
    // 2 x 2 cells: from cell 0 looking diagonally, cell 3 is seen through cell 1 and cell 2.
    BuildGridMap(map, 2, 2, 4.0f, 4.0f);
    RenderFrom(LookingAlongTheDiagonal(CVector(1, 2, 1)));
    std::vector<int> drawn = recorder.SectorsDrawnAt(0);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn.back(), 0);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TraversalTest, SectorSeenInTwoWaysIsLookedThroughInBoth)
{
    // 4 x 4 open cells of 10 units, seen along the diagonal from near the corner: every
    // cell is in view, most through both openings that face the eye, and the far ones
    // are reached only through the second view of the cells before them. The two views of
    // a cell make one convex view on the screen, walked once.
    BuildGridMap(map, 4, 4, 10.0f, 10.0f);
    RenderFrom(LookingAlongTheDiagonal(CVector(3, 5, 4)));
    std::vector<int> drawn = recorder.SectorsDrawnAt(0);
    std::sort(drawn.begin(), drawn.end());
    std::vector<int> all(16);
    for (int s = 0; s < 16; ++s)
        all[size_t(s)] = s;
    EXPECT_EQ(drawn, all);
    EXPECT_EQ(map.GetTraversalStats().walks, 16);
    EXPECT_EQ(map.GetTraversalStats().sectorsVisited, 16);
}

TEST_F(TraversalTest, WalksBeyondTheBudgetMergeIntoOneWalkWithTheWholeVolume)
{
    // 30 openings each give a view of sector 1 that cannot merge with another's: more
    // walks than the frame's budget of 8 per sector allows.
    BuildSieveMap(map, 30);
    RenderFrom(Camera(CVector(2, 2.5f, 7.5f), CVector(0, 0, -1), CVector(0, 1, 0), CVector(1, 0, 0)));
    const int budget = CPortalTraversal::kWalksPerSector * map.sectorCount;
    EXPECT_EQ(map.GetTraversalStats().walks, budget + 1);
    std::vector<int> drawn = recorder.SectorsDrawnAt(0);
    EXPECT_EQ(drawn, (std::vector<int>{1, 0}));
}

TEST_F(TraversalTest, FacingMirrorsNestToDepth8AndStop)
{
    BuildMirrorBoxMap(map);
    RenderFrom(LookingAlongZ(CVector(0, 2.5f, 5)));
    EXPECT_EQ(recorder.DeepestDraw(), CPortalMap::kMaxMirrorDepth);
    int increments[CPortalMap::kMaxMirrorDepth + 1] = {};
    for (const Call& c : recorder.calls)
        if (c.kind == Call::StencilIncrement)
            ++increments[c.depth];
    for (unsigned d = 1; d <= CPortalMap::kMaxMirrorDepth; ++d)
        EXPECT_EQ(increments[d], 1) << "level " << d;
    // The deepest reflection was limited to the window stencilled at level 8.
    EXPECT_EQ(recorder.Count(Call::StencilDecrement), int(CPortalMap::kMaxMirrorDepth));
    ExpectStateRestored();
}

TEST_F(TraversalTest, EveryPassOfTheFrameIsWalkedBeforeAnythingIsDrawn)
{
    BuildMirrorBoxMap(map);
    RenderFrom(LookingAlongZ(CVector(0, 2.5f, 5)));
    const int walks = map.GetTraversalStats().walks;
    EXPECT_EQ(walks, int(CPortalMap::kMaxMirrorDepth) + 1);
    ASSERT_FALSE(recorder.calls.empty());
    for (const Call& call : recorder.calls)
        ASSERT_EQ(call.walks, walks) << "a call at depth " << call.depth;
}

struct FrontEndCase {
    const char* name;
    int budget;      // mirror passes the frame may make
    int passes;      // passes walked: the direct view and one reflection per level
    int leftOut;     // mirrors seen beyond the budget
};

class FrontEndTest : public TraversalTest, public ::testing::WithParamInterface<FrontEndCase> {};

// The front end on its own, without a renderer: between the facing mirrors each pass
// sees the mirror its eye faces, and the reflection in it is the next pass, one level
// deeper, as far as the budget and the deepest level allow.
TEST_P(FrontEndTest, ListsEachPassWithItsSectorsAndTheMirrorsItSaw)
{
    const FrontEndCase& c = GetParam();
    BuildMirrorBoxMap(map);
    ViewFrustum(frustum, LookingAlongZ(CVector(0, 2.5f, 5)));
    CPortalTraversal traversal;
    const CPortalTraversal::MirrorLimits limits{c.budget, false, CObjectFrame(), 0, 0, 0.0f, true};
    for (int frame = 0; frame < 2; ++frame) {
        traversal.Traverse(map.sectors, map.sectorCount, map.portals, map.portalCount, map.vertices, frustum, 0, 0,
                           nullptr, nullptr, limits, true);
        ASSERT_EQ(traversal.PassCount(), c.passes);
        for (int p = 0; p < c.passes; ++p) {
            const CTraversalPass& pass = traversal.GetPass(p);
            EXPECT_EQ(pass.depth, unsigned(p));
            ASSERT_EQ(pass.sectorCount, 1);
            EXPECT_EQ(traversal.DrawOrder(pass)[0], 0);
            if (pass.depth == CPortalMap::kMaxMirrorDepth) {
                EXPECT_EQ(pass.mirrorCount, 0);
                continue;
            }
            ASSERT_EQ(pass.mirrorCount, 1) << "pass " << p;
            const CSeenMirror& seen = traversal.Mirrors(pass)[0];
            // Mirror 0 (z = 10) is ahead of the eye and of every even level's reflected eye.
            EXPECT_EQ(seen.portal, p % 2);
            EXPECT_EQ(seen.sector, 0);
            EXPECT_EQ(seen.pass, p + 1 < c.passes ? p + 1 : -1);
            ASSERT_GE(seen.pointCount, 3);
            for (int i = 0; i < seen.pointCount; ++i)
                EXPECT_NEAR(traversal.MirrorPoints(seen)[i].z, p % 2 == 0 ? 10.0f : 0.0f, 1e-4f);
            ASSERT_GT(seen.planeCount, 0);
            for (int i = 0; i < seen.planeCount; ++i)
                EXPECT_NEAR(traversal.MirrorPlanes(seen)[i].LengthSquared(), 1.0f, 1e-5f);
        }
        EXPECT_EQ(traversal.GetStats().mirrorPasses, c.passes - 1);
        EXPECT_EQ(traversal.GetStats().mirrorPassesLeftOut, c.leftOut);
        EXPECT_EQ(traversal.GetStats().mirrorLevels, unsigned(c.passes - 1));
        // Each reflection weighs the box's polygons; the frame's counts are its own.
        EXPECT_EQ(traversal.GetStats().reflectedPolygons, (c.passes - 1) * map.GetSector(0)->polygonCount);
        EXPECT_LE(traversal.GetStats().reflectedPolygonsSent, traversal.GetStats().reflectedPolygons);
    }
}

INSTANTIATE_TEST_SUITE_P(Portal, FrontEndTest,
                         ::testing::Values(FrontEndCase{"Unbounded", 1000, int(CPortalMap::kMaxMirrorDepth) + 1, 0},
                                           FrontEndCase{"ThreePasses", 3, 4, 1},
                                           FrontEndCase{"NoPass", 0, 1, 1}),
                         [](const ::testing::TestParamInfo<FrontEndCase>& info) { return info.param.name; });

TEST_F(TraversalTest, EachReflectionIsDrawnClippedByItsOwnMirrorsPlane)
{
    BuildMirrorBoxMap(map);
    RenderFrom(LookingAlongZ(CVector(0, 2.5f, 5)));
    // Level 1 is seen in mirror 0 (z = 10, facing -z), level 2 in mirror 1 (z = 0,
    // facing +z) within it, and so on, alternating. After a deeper level's pass its
    // enclosing level goes on drawing, cut by its own plane where the camera is again.
    int clippedDraws = 0;
    for (const Call& call : recorder.calls) {
        if (call.kind != Call::Sector)
            continue;
        SCOPED_TRACE("sector drawn at level " + std::to_string(call.depth));
        if (call.depth == 0) {
            EXPECT_FALSE(call.clipped);
            continue;
        }
        ASSERT_TRUE(call.clipped);
        const bool odd = call.depth % 2 == 1;
        const CVector normal(0, 0, odd ? -1.0f : 1.0f);
        EXPECT_NEAR(call.normal.Dot(normal), 1.0f, 1e-4f);
        EXPECT_NEAR(call.point.Subtract(CVector(0, 0, odd ? 10.0f : 0.0f)).Dot(normal), 0.0f, 1e-3f);
        ++clippedDraws;
    }
    EXPECT_EQ(clippedDraws, int(CPortalMap::kMaxMirrorDepth));
}

struct MirrorPassCase {
    const char* name;
    unsigned startDepth;  // mirror depth when Render is called
    const char* trace;    // what the pass of the mirror ahead does at depth startDepth + 1
};

class MirrorPassTest : public TraversalTest, public ::testing::WithParamInterface<MirrorPassCase> {};

TEST_P(MirrorPassTest, RunsItsStepsInOrder)
{
    const MirrorPassCase& c = GetParam();
    BuildMirrorBoxMap(map);
    map.mirrorDepth = c.startDepth;
    if (c.startDepth > 0) {
        // The enclosing level's mirror: the plane z = 0.
        map.mirrorPlaneNormals[c.startDepth - 1] = CVector(0, 0, 1);
        map.mirrorPlanePoints[c.startDepth - 1] = CVector(0, 0, 0);
    }
    // Mirror 0 (z = 10) lies ahead, mirror 1 (z = 0) behind the eye.
    RenderFrom(LookingAlongZ(CVector(0, 2.5f, 5)));
    EXPECT_EQ(recorder.TraceAt(c.startDepth + 1), c.trace);
    EXPECT_EQ(map.mirrorDepth, c.startDepth);
}

INSTANTIATE_TEST_SUITE_P(
    Portal, MirrorPassTest,
    ::testing::Values(
        // The reflection at level 1 sees mirror 1, whose pass runs at level 2 before the
        // level-1 reflection draws its objects and sector.
        MirrorPassCase{"OutermostLevel", 0,
                       "Stencil(1) Inc(0) Color(0) DepthWrite(0) Cull(0) Window Cull(1) DepthWrite(1) Color(1) "
                       "Equal(1) Clip(z=10) FrontCW(0) Mesh(0) Mesh(1) Sector(0) FrontCW(1) NoClip Cull(0) "
                       "DepthFunc(1) Dec(1) Window DepthFunc(0) Cull(1) Stencil(0)"},
        // At level 8 the reflection skips mirror 1 and the enclosing level's plane is restored.
        MirrorPassCase{"DeepestLevel", CPortalMap::kMaxMirrorDepth - 1,
                       "Inc(7) Color(0) DepthWrite(0) Cull(0) Window Cull(1) DepthWrite(1) Color(1) Equal(8) "
                       "Clip(z=10) FrontCW(0) Mesh(0) Mesh(1) Sector(0) FrontCW(1) Clip(z=0) Cull(0) DepthFunc(1) "
                       "Dec(8) Window DepthFunc(0) Cull(1) Equal(7)"}),
    [](const ::testing::TestParamInfo<MirrorPassCase>& info) { return info.param.name; });

// One sector without polygons whose only portal is a mirror of kMaxClipPoints corners in
// z = 5 facing the origin, all inside the plane x = 0 of the view but the one at angle
// pi, just behind it. The strict corner test accepts the mirror, but cutting that corner
// off would need one point more than the clip's buffers hold, so the clip fails.
void BuildClippedAwayMirrorMap(CPortalMap& map)
{
    constexpr int n = kMaxClipPoints;
    map.Allocate(n, 1, 1);
    for (int k = 0; k < n; ++k) {
        const double angle = 2.0 * 3.14159265358979 * k / n;
        map.vertices[k].position = CVector(float(0.999 + std::cos(angle)), float(std::sin(angle)), 5);
    }
    CSector& sector = *map.GetSector(0);
    sector.Allocate(0, 1, 0, true);
    sector.portalIndices[0] = 0;
    CPortal& mirror = map.portals[0];
    mirror.Allocate(n);
    for (int k = 0; k < n; ++k)
        mirror.vertexIndices[k] = k;
    mirror.frontSector = 0;
    mirror.mirror = true;
    map.Prepare();
}

class ClippedAwayMirrorTest : public TraversalTest, public ::testing::WithParamInterface<MirrorPassCase> {};

TEST_P(ClippedAwayMirrorTest, GetsNoPass)
{
    const MirrorPassCase& c = GetParam();
    BuildClippedAwayMirrorMap(map);
    map.mirrorDepth = c.startDepth;
    const CObjectFrame camera = LookingAlongZ(CVector(0, 0, 0));
    map.avatar.mesh = &avatarMesh;
    map.avatar.frame = camera;
    map.prop.mesh = &propMesh;
    map.prop.frame = camera;
    recorder.ApplyCameraFrame(&camera);
    frustum.ClearPlanes();
    frustum.eye = camera.position;
    frustum.direction = camera.axis2;
    frustum.AddPlane(CVector(1, 0, 0));
    map.Render(&recorder, frustum, 0, true);
    EXPECT_EQ(recorder.TraceAt(c.startDepth + 1), c.trace);
    EXPECT_EQ(map.mirrorDepth, c.startDepth);
}

// A mirror without a window gets no pass: nothing at all is asked of the renderer, and the
// enclosing level's stencil test stays as it set it.
INSTANTIATE_TEST_SUITE_P(Portal, ClippedAwayMirrorTest,
                         ::testing::Values(MirrorPassCase{"OutermostLevel", 0, ""},
                                           MirrorPassCase{"SecondLevel", 1, ""}),
    [](const ::testing::TestParamInfo<MirrorPassCase>& info) { return info.param.name; });

struct DoorwayCase {
    const char* name;
    CVector eye;              // in the plane x = 30 of map 1's opening
    float yaw;                // 90 looks along +x, into sector 1; 270 along -x
    std::vector<int> drawn;   // in drawing order
};

class DoorwayTest : public TraversalTest, public ::testing::WithParamInterface<DoorwayCase> {};

// Standing in map 1's doorway, within the opening or on its edges, and looking through
// it, the box beyond is seen; looking back, only the box behind.
TEST_P(DoorwayTest, TheEyeInTheOpeningSeesTheBoxItLooksInto)
{
    const DoorwayCase& c = GetParam();
    BuildMap1(map);
    RenderFrom(YawPitchCamera(c.eye, c.yaw, 0.0f));
    EXPECT_EQ(recorder.SectorsDrawnAt(0), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Portal, DoorwayTest,
    ::testing::Values(DoorwayCase{"Through", CVector(30, 2, 5), 90.0f, {1, 0}},
                      DoorwayCase{"Back", CVector(30, 2, 5), 270.0f, {0}},
                      DoorwayCase{"ThroughOnTheTopEdge", CVector(30, 10, 5), 90.0f, {1, 0}},
                      DoorwayCase{"ThroughOnTheBottomEdge", CVector(30, -10, 5), 90.0f, {1, 0}},
                      DoorwayCase{"ThroughOnASideEdge", CVector(30, 2, 20), 90.0f, {1, 0}},
                      DoorwayCase{"ThroughAtACorner", CVector(30, -10, -20), 90.0f, {1, 0}},
                      DoorwayCase{"BackOnASideEdge", CVector(30, 2, -20), 270.0f, {0}},
                      DoorwayCase{"ThroughTurned", CVector(30, 2, 5), 60.0f, {1, 0}}),
    [](const ::testing::TestParamInfo<DoorwayCase>& info) { return info.param.name; });

TEST_F(TraversalTest, MirrorSeenEdgeOnIsNotDrawn)
{
    BuildMirrorBoxMap(map);
    // The eye lies in the plane of mirror 0 (z = 10), looking along -x; mirror 1 is
    // outside the view.
    RenderFrom(Camera(CVector(4, 2.5f, 10), CVector(0, 0, -1), CVector(0, 1, 0), CVector(-1, 0, 0)));
    EXPECT_EQ(recorder.Count(Call::Stencil), 0);
    EXPECT_EQ(recorder.Count(Call::Window), 0);
    EXPECT_EQ(recorder.SectorsDrawnAt(0), (std::vector<int>{0}));
    ExpectStateRestored();
}

TEST_F(TraversalTest, EyeOutsideEverySectorDrawsOnlyTheProp)
{
    BuildMap2(map);
    RenderFrom(LookingAlongZ(CVector(100, 100, 100)));
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].kind, Call::Mesh);
    EXPECT_EQ(recorder.calls[0].value, 1);
}

TEST_F(TraversalTest, GivenStartSectorIsUsedEvenWhenTheEyeIsOutside)
{
    BuildMap1(map);
    RenderFrom(Camera(CVector(-40, 0, 0), CVector(0, 0, -1), CVector(0, 1, 0), CVector(1, 0, 0)), 0);
    EXPECT_EQ(recorder.SectorsDrawnAt(0), (std::vector<int>{1, 0}));
}

TEST_F(TraversalTest, MirrorBeyondTheDeepestLevelIsSkipped)
{
    BuildMirrorBoxMap(map);
    map.mirrorDepth = CPortalMap::kMaxMirrorDepth;
    RenderFrom(LookingAlongZ(CVector(0, 2.5f, 5)));
    EXPECT_EQ(recorder.Count(Call::StencilIncrement), 0);
    EXPECT_EQ(recorder.SectorsDrawnAt(CPortalMap::kMaxMirrorDepth), (std::vector<int>{0}));
    EXPECT_EQ(map.mirrorDepth, CPortalMap::kMaxMirrorDepth);
}

TEST_F(TraversalTest, CountsOfAFrameThroughOnePortal)
{
    BuildMap1(map);
    const CObjectFrame camera = Camera(CVector(0, 0, 0), CVector(0, 0, -1), CVector(0, 1, 0), CVector(1, 0, 0));
    for (int frame = 0; frame < 2; ++frame) {  // each frame starts the counts afresh
        RenderFrom(camera);
        const CTraversalStats& stats = map.GetTraversalStats();
        EXPECT_EQ(stats.sectorsVisited, 2);
        EXPECT_EQ(stats.walks, 2);
        EXPECT_EQ(stats.largestVolumePlanes, 4);
        EXPECT_EQ(stats.mirrorLevels, 0u);
        EXPECT_EQ(stats.windowsDropped, 0);
        ASSERT_EQ(stats.windowCount, 1);
        const CTraversalStats::Window& window = stats.windows[0];
        EXPECT_EQ(window.portal, 0);
        EXPECT_FALSE(window.mirror);
        EXPECT_EQ(window.mirrorDepth, 0u);
        // The whole opening x = 30 lies inside the 45-degree view: its four corners.
        ASSERT_EQ(window.pointCount, 4);
        for (int k = 0; k < 4; ++k) {
            const CVector& corner = map.vertices[map.portals[0].vertexIndices[k]].position;
            bool found = false;
            for (int i = 0; i < 4; ++i) {
                const CVector& p = stats.points[window.firstPoint + i];
                found = found || (p.x == corner.x && p.y == corner.y && p.z == corner.z);
            }
            EXPECT_TRUE(found) << "corner " << k;
        }
    }
}

TEST_F(TraversalTest, WindowsSeenInMirrorsAreRecordedWhereTheyAppear)
{
    BuildMirrorBoxMap(map);
    RenderFrom(LookingAlongZ(CVector(0, 2.5f, 5)));
    const CTraversalStats& stats = map.GetTraversalStats();
    EXPECT_EQ(stats.mirrorLevels, CPortalMap::kMaxMirrorDepth);
    // Mirror 0 (z = 10) is seen directly; mirror 1 (z = 0) first in mirror 0, where it
    // appears at z = 20; then mirror 0 again two levels deep, appearing at z = 30.
    const float apparentZ[3] = {10, 20, 30};
    int seen[3] = {};
    for (int w = 0; w < stats.windowCount; ++w) {
        const CTraversalStats::Window& window = stats.windows[w];
        EXPECT_TRUE(window.mirror);
        if (window.mirrorDepth > 2)
            continue;
        EXPECT_EQ(window.portal, int(window.mirrorDepth % 2));
        ASSERT_GT(window.pointCount, 2);
        for (int i = 0; i < window.pointCount; ++i)
            EXPECT_NEAR(stats.points[window.firstPoint + i].z, apparentZ[window.mirrorDepth], 1e-3f);
        ++seen[window.mirrorDepth];
    }
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(seen[2], 1);
}

TEST_F(TraversalTest, SteadyStateFramesAllocateNothing)
{
    if (!AllocationCounter::kAvailable)
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    BuildMap2(map);
    const CObjectFrame camera = LookingAlongZ(CVector(7, 2, 5));
    CViewTrackingRenderer quiet;
    map.avatar.mesh = &avatarMesh;
    map.avatar.frame = camera;
    map.prop.mesh = &propMesh;
    map.prop.frame = camera;
    auto frame = [&]() {
        quiet.LoadIdentity();
        quiet.ApplyCameraFrame(&camera);
        ViewFrustum(frustum, camera);
        map.Render(&quiet, frustum, -1, true);
    };
    frame();  // fills the pools
    const long long before = AllocationCounter::Count();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
}

TEST_F(TraversalTest, PoolsReachASteadySizeOnAGridSeenFromChangingEyes)
{
    if (!AllocationCounter::kAvailable)
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    BuildGridMap(map, 16, 16, 10.0f, 10.0f);
    CViewTrackingRenderer quiet;
    map.avatar.mesh = &avatarMesh;
    map.prop.mesh = &propMesh;
    // A walk round a loop of eyes: once every view has been met, nothing more is needed.
    auto frame = [&](int step) {
        const CObjectFrame camera = LookingAlongTheDiagonal(CVector(3.0f + float(step % 8), 5, 4.0f + float(step % 5)));
        map.avatar.frame = camera;
        map.prop.frame = camera;
        quiet.LoadIdentity();
        quiet.ApplyCameraFrame(&camera);
        ViewFrustum(frustum, camera);
        map.Render(&quiet, frustum, -1, true);
    };
    for (int step = 0; step < 40; ++step)
        frame(step);
    const long long before = AllocationCounter::Count();
    for (int step = 0; step < 40; ++step)
        frame(step);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_GT(map.GetTraversalStats().walks, 256);
}

TEST_F(TraversalTest, StartSectorIsTheFirstContainingTheEyeAsTheEyeMoves)
{
    // Across the cells of a grid and onto their shared walls, where the first sector in
    // order wins as when every sector is tried in turn.
    BuildGridMap(map, 8, 8, 10.0f, 10.0f);
    for (int step = 0; step <= 160; ++step) {
        const float t = float(step <= 80 ? step : 160 - step);  // there and back
        const CVector eye(2.5f + 0.5f * t, 5, 3.0f + 0.25f * t);
        RenderFrom(LookingAlongZ(eye));
        int first = -1;
        for (int s = 0; s < map.sectorCount && first == -1; ++s)
            if (map.GetSector(s)->Contains(eye, map.vertices))
                first = s;
        ASSERT_EQ(map.GetTraversalStats().startSector, first) << "step " << step;
    }
}

} // namespace
