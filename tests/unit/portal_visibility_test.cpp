#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/Vertex.h"
#include "portal/Frustum.h"
#include "portal/PolygonClipping.h"
#include "portal/Portal.h"
#include "render/Renderer.h"
#include "geometry/Polygon.h"

namespace {

constexpr float kTolerance = 1e-5f;

// A portal with its own vertex array: corner k is vertex k; plane computed.
class CTestPortal {
public:
    std::vector<CVertex> vertices;
    CPortal portal;

    CTestPortal(const std::vector<CVector>& corners, int front = 0, int back = 1, bool mirror = false)
        : vertices(corners.size())
    {
        portal.Allocate(int(corners.size()));
        for (size_t k = 0; k < corners.size(); ++k) {
            vertices[k].position = corners[k];
            portal.vertexIndices[k] = int(k);
        }
        portal.frontSector = front;
        portal.backSector = back;
        portal.mirror = mirror;
        portal.ComputePlane(vertices.data());
    }
};

// The square (+-h, +-h, z), wound so that its normal is (0, 0, -1), towards the origin.
std::vector<CVector> Square(float h, float z)
{
    return {CVector(-h, -h, z), CVector(h, -h, z), CVector(h, h, z), CVector(-h, h, z)};
}

void SetFrustum(CFrustum& frustum, const CVector& eye, const std::vector<CVector>& planes)
{
    frustum.ClearPlanes();
    frustum.eye = eye;
    frustum.direction = CVector(0, 0, 1);
    for (const CVector& m : planes)
        frustum.AddPlane(m);
}

// The 45-degree view along +z from eye.
std::vector<CVector> WideView() { return {CVector(1, 0, 1), CVector(0, 1, 1), CVector(-1, 0, 1), CVector(0, -1, 1)}; }

std::vector<CVector> PlanesOf(const CFrustum& frustum)
{
    std::vector<CVector> planes;
    for (const CVectorNode* n = frustum.planes.head.next; n != &frustum.planes.tail; n = n->next)
        planes.push_back(n->value);
    return planes;
}

void ExpectNear(const CVector& actual, const CVector& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

CVector Unit(CVector v)
{
    v.Normalize();
    return v;
}

// A regular polygon of n corners of radius 1 about (0, 0, 5), corner 0 on +x.
std::vector<CVector> RegularPolygon(int n)
{
    std::vector<CVector> corners;
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * 3.14159265358979 * k / n;
        corners.push_back(CVector(float(std::cos(a)), float(std::sin(a)), 5.0f));
    }
    return corners;
}

// The plane through the origin that keeps the points of z = 5 whose coordinate along
// the direction at angle a is at most 0.999: it cuts off just the corner at angle a.
CVector CornerCutPlane(double a)
{
    return CVector(-float(std::cos(a)), -float(std::sin(a)), 0.999f / 5.0f);
}

struct VisibilityCase {
    const char* name;
    std::vector<CVector> corners;
    bool mirror;
    CVector eye;
    std::vector<CVector> planes;
    int fromSector;
    bool visible;
};

class IsVisibleTest : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(IsVisibleTest, DecidesAsExpected)
{
    const VisibilityCase& c = GetParam();
    CTestPortal test(c.corners, 0, c.mirror ? -1 : 1, c.mirror);
    CFrustum frustum;
    SetFrustum(frustum, c.eye, c.planes);
    EXPECT_EQ(test.portal.IsVisible(frustum, test.vertices.data(), c.fromSector), c.visible);
}

// Looking along +x from a point of the square's plane z = 5.
const std::vector<CVector> kAlongX = {CVector(1, 0, 1), CVector(1, 1, 0), CVector(1, 0, -1), CVector(1, -1, 0)};
// A thin sliver just behind the plane x = 0 (d = -0.00005 for the one plane x >= 0).
const std::vector<CVector> kSliver = {CVector(-0.00005f, -1, 4), CVector(-0.00005f, -1, 6),
                                      CVector(-0.00005f, 1, 6), CVector(-0.00005f, 1, 4)};
const std::vector<CVector> kFarSliver = {CVector(-0.0002f, -1, 4), CVector(-0.0002f, -1, 6),
                                         CVector(-0.0002f, 1, 6), CVector(-0.0002f, 1, 4)};

INSTANTIATE_TEST_SUITE_P(
    Portal, IsVisibleTest,
    ::testing::Values(
        VisibilityCase{"FromFrontAllCornersInside", Square(1, 5), false, CVector(0, 0, 0), WideView(), 0, true},
        VisibilityCase{"FromBackSideWhileEyeInFront", Square(1, 5), false, CVector(0, 0, 0), WideView(), 1, false},
        VisibilityCase{"FromBackSector", Square(1, 5), false, CVector(0, 0, 10), {CVector(0, 0, -1)}, 1, true},
        VisibilityCase{"FromNeitherSector", Square(1, 5), false, CVector(0, 0, 0), WideView(), 2, false},
        VisibilityCase{"EyeInPlaneOpeningFromFront", Square(1, 5), false, CVector(0, 0, 5), kAlongX, 0, true},
        VisibilityCase{"EyeInPlaneOpeningFromBack", Square(1, 5), false, CVector(0, 0, 5), kAlongX, 1, true},
        VisibilityCase{"EyeInPlaneMirror", Square(1, 5), true, CVector(0, 0, 5), kAlongX, 0, false},
        VisibilityCase{"MirrorFromFront", Square(1, 5), true, CVector(0, 0, 0), WideView(), 0, true},
        VisibilityCase{"NoPlanes", Square(1, 5), false, CVector(0, 0, 0), {}, 0, false},
        VisibilityCase{"OneCornerInside", Square(1, 5), false, CVector(0, 0, 0), {CVector(1, 0, 0), CVector(0, 1, 0)},
                       0, true},
        VisibilityCase{"SurroundsTheView", Square(100, 5), false, CVector(0, 0, 0), WideView(), 0, true},
        VisibilityCase{"BesideTheView", {CVector(20, -1, 5), CVector(22, -1, 5), CVector(22, 1, 5),
                                         CVector(20, 1, 5)},
                       false, CVector(0, 0, 0), WideView(), 0, false},
        VisibilityCase{"SliverJustBehindPlaneKeptByClipping", kSliver, false, CVector(0, 0, 0), {CVector(1, 0, 0)},
                       0, true},
        VisibilityCase{"SliverBeyondClipTolerance", kFarSliver, false, CVector(0, 0, 0), {CVector(1, 0, 0)}, 0,
                       false},
        VisibilityCase{"TwoCornersOutsideNoClip", {CVector(20, -1, 5), CVector(22, 1, 5)}, false, CVector(0, 0, 0),
                       WideView(), 0, false}),
    [](const ::testing::TestParamInfo<VisibilityCase>& info) { return info.param.name; });

TEST(IsVisible, QuickAcceptIsStrictWhereClippingIsTolerant)
{
    // Corner 0 lies at d = -0.00005 from the plane x >= 0: outside for the quick accept,
    // inside for the clip step.
    const CVector corner(-0.00005f, 0, 5);
    const CVector eye(0, 0, 0);
    const CVector m(1, 0, 0);
    EXPECT_LT(corner.Subtract(eye).Dot(m), 0.0f);
    CVector out[kMaxClipPoints];
    int count = 0;
    const CVector triangle[3] = {corner, CVector(-0.00005f, 1, 5), CVector(-0.00005f, 0, 6)};
    ASSERT_TRUE(ClipPolygonToPlane(triangle, 3, out, count, eye, m));
    EXPECT_EQ(count, 3);

    // BuildFrustum's plane selection is strict too: the plane cuts the sliver.
    CTestPortal sliver(kSliver);
    CFrustum in;
    CFrustum through;
    SetFrustum(in, eye, {m});
    ASSERT_TRUE(sliver.portal.BuildFrustum(in, through, sliver.vertices.data()));
    ExpectNear(PlanesOf(through).front(), m);
}

TEST(ClipPolygonToPlane, KeepsTheHalfOfTheSquareWithNonNegativeX)
{
    const CVector in[4] = {CVector(-1, -1, 5), CVector(1, -1, 5), CVector(1, 1, 5), CVector(-1, 1, 5)};
    CVector out[kMaxClipPoints];
    int count = -1;
    ASSERT_TRUE(ClipPolygonToPlane(in, 4, out, count, CVector(0, 0, 0), CVector(1, 0, 0)));
    const CVector expected[4] = {CVector(0, -1, 5), CVector(1, -1, 5), CVector(1, 1, 5), CVector(0, 1, 5)};
    ASSERT_EQ(count, 4);
    for (int i = 0; i < 4; ++i)
        ExpectNear(out[i], expected[i]);
}

struct ClipCase {
    const char* name;
    std::vector<CVector> in;
    CVector m;
    int outCount;
};

class ClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipTest, GivesTheExpectedCount)
{
    const ClipCase& c = GetParam();
    CVector out[kMaxClipPoints];
    int count = -1;
    const bool result = ClipPolygonToPlane(c.in.data(), int(c.in.size()), out, count, CVector(0, 0, 0), c.m);
    EXPECT_EQ(count, c.outCount);
    EXPECT_EQ(result, c.outCount != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Portal, ClipTest,
    ::testing::Values(
        ClipCase{"AllInside", Square(1, 5), CVector(0, 0, 1), 4},
        ClipCase{"AllOutside", Square(1, 5), CVector(0, 0, -1), 0},
        ClipCase{"ClosingEdgeCrossing", {CVector(1, 0, 5), CVector(-1, 1, 5), CVector(-1, -1, 5)}, CVector(1, 0, 0),
                 3},
        // Corner 1 is kept by the tolerance alone, and the short edge from it to corner 2
        // runs almost along the plane, its crossing before corner 1: the part leaves at
        // corner 1.
        ClipCase{"LeavesAtACornerKeptBehindThePlane",
                 {CVector(1, 0, 5), CVector(-0.00001f, 1, 5), CVector(-0.01f, 1.1f, 5)}, CVector(1, 0, 0), 3},
        // The same part entered at its corner kept behind the plane.
        ClipCase{"EntersAtACornerKeptBehindThePlane",
                 {CVector(-0.01f, 1.1f, 5), CVector(-0.00001f, 1, 5), CVector(1, 0, 5)}, CVector(1, 0, 0), 3},
        ClipCase{"SinglePointInside", {CVector(1, 0, 5)}, CVector(1, 0, 0), 1},
        ClipCase{"SinglePointOutside", {CVector(-1, 0, 5)}, CVector(1, 0, 0), 0},
        // Cutting one corner of a polygon adds a point: 63 corners give 64, which fits.
        ClipCase{"GrowsToCapacity", RegularPolygon(63), CornerCutPlane(0.0), 64},
        // 64 corners would give 65: the clip fails rather than overflow its output.
        ClipCase{"WouldExceedCapacity", RegularPolygon(64), CornerCutPlane(0.0), 0},
        ClipCase{"InputAboveCapacity", RegularPolygon(65), CVector(0, 0, 1), 0},
        ClipCase{"EmptyInput", {}, CVector(0, 0, 1), 0}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

// A plane that keeps all but one corner of a polygon cuts that corner off, wherever it
// lies in the polygon: both clippers first test every point at once, and must not take a
// polygon as inside when only its later points lie outside.
TEST(PolygonClipping, CutsOffAnyOneCornerOfALongerPolygon)
{
    const CVector eye(0, 0, 0);
    const CVector keepAll(0, 0, 1);
    for (int n = 3; n <= 9; ++n) {
        const std::vector<CVector> in = RegularPolygon(n);
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE("corner " + std::to_string(k) + " of " + std::to_string(n));
            const CVector cut = CornerCutPlane(2.0 * 3.14159265358979 * k / n);
            CVector out[kMaxClipPoints];
            int count = 0;
            ASSERT_TRUE(ClipPolygonToPlane(in.data(), n, out, count, eye, cut));
            EXPECT_EQ(count, n + 1);

            // The cutting plane after one that keeps everything, as a view volume's list.
            const CVector planes[] = {keepAll, cut};
            CVector window[kMaxClipPoints];
            CVector scratch[kMaxClipPoints];
            int labels[kMaxClipPoints];
            int scratchLabels[kMaxClipPoints];
            int windowCount = 0;
            const CVector* clipped = ClipLabelledPolygonToPlanes(in.data(), n, eye, planes, 2, window, scratch, labels,
                                                                 scratchLabels, windowCount);
            ASSERT_NE(clipped, nullptr);
            EXPECT_NE(clipped, in.data());
            ASSERT_EQ(windowCount, n + 1);
            for (int i = 0; i < windowCount; ++i)
                EXPECT_GE(clipped[i].Dot(cut), -0.0001f) << "point " << i;
            // The new edge runs along the cutting plane, the second of the list.
            EXPECT_EQ(std::count(labels, labels + windowCount, -2), 1);
        }
    }
}

TEST(IsVisible, PortalWhoseClipWouldOverflowTheBuffersIsNotVisible)
{
    // A 64-corner portal seen through 64 planes, each cutting off one of its corners, so
    // that the quick accept fails and every clip step would add a point.
    const int n = kMaxClipPoints;
    CTestPortal test(RegularPolygon(n));
    ASSERT_LT(test.portal.normal.z, 0.0f);
    CFrustum frustum;
    std::vector<CVector> planes;
    for (int k = 0; k < n; ++k)
        planes.push_back(CornerCutPlane(2.0 * 3.14159265358979 * k / n));
    SetFrustum(frustum, CVector(0, 0, 0), planes);
    EXPECT_FALSE(test.portal.IsVisible(frustum, test.vertices.data(), 0));

    // The same frustum sees a 16-corner portal of the same size: each of its corners is
    // cut off by one plane, and the clipped outline of 32 points fits.
    CTestPortal smaller(RegularPolygon(16));
    EXPECT_TRUE(smaller.portal.IsVisible(frustum, smaller.vertices.data(), 0));
}

// Counts the windows drawn and keeps the corner count of the last one.
class CWindowCounter : public CRenderer {
public:
    int draws = 0;
    int corners = 0;

    void DrawPolygons(const CPolygon* polygons, int, const CVertex*, const CColor*, int, CTexture**, CDecalSet*, bool,
                      CLightList*, CTexture*, const CObjectFrame*) override
    {
        ++draws;
        corners = polygons->cornerCount;
    }
};

struct WindowCase {
    const char* name;
    int corners;
    bool cornerCuts;  // the 64 corner-cutting planes, or none
    int windowCount;
};

class StencilWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(StencilWindowTest, DrawsTheClippedWindowWithinItsBuffer)
{
    const WindowCase& c = GetParam();
    CTestPortal test(RegularPolygon(c.corners), 0, -1, true);
    CFrustum frustum;
    std::vector<CVector> planes;
    for (int k = 0; c.cornerCuts && k < kMaxClipPoints; ++k)
        planes.push_back(CornerCutPlane(2.0 * 3.14159265358979 * k / kMaxClipPoints));
    SetFrustum(frustum, CVector(0, 0, 0), planes);
    CWindowCounter renderer;
    CVector window[kMaxClipPoints];
    int count = -1;
    test.portal.DrawStencilWindow(&renderer, test.vertices.data(), frustum, window, count);
    EXPECT_EQ(count, c.windowCount);
    EXPECT_EQ(renderer.draws, c.windowCount > 0 ? 1 : 0);
    EXPECT_EQ(renderer.corners, c.windowCount);
    renderer.draws = 0;
    test.portal.DrawWindowSurface(&renderer, window, count, true, nullptr, nullptr);
    EXPECT_EQ(renderer.draws, c.windowCount > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Portal, StencilWindowTest,
                         ::testing::Values(WindowCase{"Unclipped", 64, false, 64},
                                           WindowCase{"EveryCornerCut", 16, true, 32},
                                           WindowCase{"CutWouldOverflow", 64, true, 0},
                                           WindowCase{"TooManyCorners", 65, false, 0}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

TEST(BuildFrustum, SquareInsideTheViewGivesItsFourEdgePlanesStartingWithTheClosingEdge)
{
    CTestPortal test(Square(1, 5));
    CFrustum in;
    CFrustum out;
    SetFrustum(in, CVector(0, 0, 0), WideView());
    ASSERT_TRUE(test.portal.BuildFrustum(in, out, test.vertices.data()));
    const std::vector<CVector> planes = PlanesOf(out);
    const CVector expected[4] = {Unit(CVector(10, 0, 2)), Unit(CVector(0, 10, 2)), Unit(CVector(-10, 0, 2)),
                                 Unit(CVector(0, -10, 2))};
    ASSERT_EQ(planes.size(), 4u);
    for (int i = 0; i < 4; ++i)
        ExpectNear(planes[i], expected[i]);
    ExpectNear(out.eye, in.eye);
    ExpectNear(out.direction, in.direction);
}

struct BuildCase {
    const char* name;
    std::vector<CVector> inPlanes;
    CVector eye;
    std::vector<CVector> outPlanes;
};

class BuildFrustumTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildFrustumTest, GivesThePlanesInOrder)
{
    const BuildCase& c = GetParam();
    CTestPortal test(Square(1, 5));
    CFrustum in;
    CFrustum out;
    SetFrustum(in, c.eye, c.inPlanes);
    EXPECT_EQ(test.portal.BuildFrustum(in, out, test.vertices.data()), !c.outPlanes.empty());
    const std::vector<CVector> planes = PlanesOf(out);
    ASSERT_EQ(planes.size(), c.outPlanes.size());
    for (size_t i = 0; i < planes.size(); ++i)
        ExpectNear(planes[i], Unit(c.outPlanes[i]));
}

const CVector kEdgeLowX(10, 0, 2);
const CVector kEdgeLowY(0, 10, 2);
const CVector kEdgeHighX(-10, 0, 2);
const CVector kEdgeHighY(0, -10, 2);

INSTANTIATE_TEST_SUITE_P(
    Portal, BuildFrustumTest,
    ::testing::Values(
        BuildCase{"NoOldPlanes", {}, CVector(0, 0, 0), {kEdgeLowX, kEdgeLowY, kEdgeHighX, kEdgeHighY}},
        // x >= 0 cuts the square: kept first; the closing edge x = -1 lies outside it.
        BuildCase{"CuttingPlaneKeptFirst",
                  {CVector(1, 0, 0)},
                  CVector(0, 0, 0),
                  {CVector(1, 0, 0), kEdgeLowY, kEdgeHighX, kEdgeHighY}},
        // A slab -0.5 <= x <= 0.5 at z = 5: the edges y = -1 and y = 1 enter and leave it,
        // so each adds its plane twice; the edges x = +-1 lie outside.
        BuildCase{"EdgeCrossingTwoPlanesAddedTwice",
                  {CVector(1, 0, 0.1f), CVector(-1, 0, 0.1f)},
                  CVector(0, 0, 0),
                  {CVector(1, 0, 0.1f), CVector(-1, 0, 0.1f), kEdgeLowY, kEdgeLowY, kEdgeHighY, kEdgeHighY}},
        // Seen from behind the edge planes keep pointing into the portal.
        BuildCase{"FromBehind", {}, CVector(0, 0, 10), {CVector(10, 0, -2), CVector(0, 10, -2), CVector(-10, 0, -2),
                                                        CVector(0, -10, -2)}}),
    [](const ::testing::TestParamInfo<BuildCase>& info) { return info.param.name; });

TEST(BuildFrustum, EdgePlanesContainThePortalInterior)
{
    // Every edge plane built from either side has the portal's centre inside it.
    for (const CVector& eye : {CVector(0.3f, -0.2f, 0), CVector(-0.4f, 0.1f, 12)}) {
        CTestPortal test(Square(1, 5));
        CFrustum in;
        CFrustum out;
        SetFrustum(in, eye, {});
        ASSERT_TRUE(test.portal.BuildFrustum(in, out, test.vertices.data()));
        for (const CVector& m : PlanesOf(out))
            EXPECT_GT(CVector(0, 0, 5).Subtract(eye).Dot(m), 0.0f);
    }
}

TEST(Reflect, MirrorsEyeDirectionAndPlanesInTheFloor)
{
    CFrustum frustum;
    SetFrustum(frustum, CVector(0, 2, 0), {CVector(0, 1, 1), CVector(1, 0, 0)});
    frustum.direction = CVector(0, -1, 1);
    CFrustum out;
    out.AddPlane(CVector(5, 5, 5));  // replaced by the reflection
    frustum.Reflect(CVector(0, 0, 0), CVector(0, 1, 0), out);
    ExpectNear(out.eye, CVector(0, -2, 0));
    ExpectNear(out.direction, CVector(0, 1, 1));
    const std::vector<CVector> planes = PlanesOf(out);
    ASSERT_EQ(planes.size(), 2u);
    ExpectNear(planes[0], Unit(CVector(0, -1, 1)));
    ExpectNear(planes[1], CVector(1, 0, 0));
}

TEST(Reflect, KeepsTheInsideTestForMirroredPoints)
{
    const CVector q(1, 2, 3);
    const CVector n = Unit(CVector(1, 2, -1));
    CFrustum frustum;
    SetFrustum(frustum, CVector(4, -1, 2), {CVector(1, 0, 1), CVector(0, 1, 1), CVector(-1, 0.5f, 1)});
    CFrustum out;
    frustum.Reflect(q, n, out);
    const std::vector<CVector> planes = PlanesOf(frustum);
    const std::vector<CVector> mirrored = PlanesOf(out);
    ASSERT_EQ(mirrored.size(), planes.size());
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) % 2001) / 100.0f - 10.0f;
    };
    for (int i = 0; i < 200; ++i) {
        const CVector p(next(), next(), next());
        const CVector image = p.Add(n.Scale(-2.0f * p.Subtract(q).Dot(n)));
        for (size_t k = 0; k < planes.size(); ++k) {
            const float before = p.Subtract(frustum.eye).Dot(planes[k]);
            const float after = image.Subtract(out.eye).Dot(mirrored[k]);
            if (std::fabs(before) > 1e-3f) {
                EXPECT_EQ(before > 0.0f, after > 0.0f);
            }
        }
    }
}

} // namespace
