#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "math/Vector.h"
#include "portal/PackedVector.h"
#include "portal/WindowMerge.h"
#include "portal/WindowVolume.h"

namespace {

// A window on the screen one unit ahead of the eye along z, its points relative to the
// eye, with the plane through the eye and each edge, pointing inwards.
struct Window {
    std::vector<CVector> points;
    std::vector<CVector> planes;

    explicit Window(const std::vector<std::pair<float, float>>& corners)
    {
        CVector centre(0, 0, 0);
        for (const auto& c : corners) {
            points.push_back(CVector(c.first, c.second, 1.0f));
            centre = centre.Add(points.back());
        }
        for (size_t i = 0; i < points.size(); ++i) {
            const CVector& a = points[i];
            const CVector& b = points[(i + 1) % points.size()];
            CVector n = a.Cross(b.Subtract(a));
            if (n.Dot(centre) < 0.0f)
                n = n.Scale(-1.0f);
            planes.push_back(n);
        }
    }
    CWindowEdges Edges() const { return CWindowEdges{points.data(), planes.data(), int(points.size())}; }
};

Window Box(float u0, float v0, float u1, float v1) { return Window({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}); }

struct MergeCase {
    const char* name;
    Window a;
    Window b;
    bool merges;
    int corners;  // of the union, when it merges
};

class WindowMergeTest : public ::testing::TestWithParam<MergeCase> {};

// A union is merged exactly when it is convex; its outline is made of the windows' points,
// and each of its edges keeps the plane of a window edge it runs along, which holds every
// point of both windows.
TEST_P(WindowMergeTest, MergesExactlyTheConvexUnions)
{
    const MergeCase& c = GetParam();
    const CPlaneAxes axes(CVector(0, 0, 1));
    CVector out[kMaxClipPoints];
    CVector outPlanes[kMaxClipPoints];
    int count = -1;
    ASSERT_EQ(MergeWindows(c.a.Edges(), c.b.Edges(), axes, 1.0f, out, outPlanes, count), c.merges);
    if (!c.merges) {
        EXPECT_EQ(count, -1) << "out left as it was";
        return;
    }
    ASSERT_EQ(count, c.corners);
    std::vector<CVector> inputs = c.a.points;
    inputs.insert(inputs.end(), c.b.points.begin(), c.b.points.end());
    std::vector<CVector> planes = c.a.planes;
    planes.insert(planes.end(), c.b.planes.begin(), c.b.planes.end());
    for (int i = 0; i < count; ++i) {
        bool isInput = false;
        for (const CVector& p : inputs)
            isInput = isInput || (p.x == out[i].x && p.y == out[i].y && p.z == out[i].z);
        EXPECT_TRUE(isInput) << "corner " << i;
        bool isEdgePlane = false;
        for (const CVector& m : planes)
            isEdgePlane = isEdgePlane || (m.x == outPlanes[i].x && m.y == outPlanes[i].y && m.z == outPlanes[i].z);
        EXPECT_TRUE(isEdgePlane) << "edge " << i;
        CVector m = outPlanes[i];
        m.Normalize();
        EXPECT_NEAR(out[i].Dot(m), 0.0f, 1e-6f) << "edge " << i << " starts in its plane";
        EXPECT_NEAR(out[(i + 1) % count].Dot(m), 0.0f, 1e-6f) << "edge " << i << " ends in its plane";
        for (const CVector& p : inputs)
            EXPECT_GE(p.Dot(m), -1e-6f) << "edge " << i << " holds every point";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Portal, WindowMergeTest,
    ::testing::Values(MergeCase{"SharedEdge", Box(0, 0, 1, 1), Box(1, 0, 2, 1), true, 4},
                      MergeCase{"Overlapping", Box(0, 0, 2, 1), Box(1, 0, 3, 1), true, 4},
                      MergeCase{"Inside", Box(0, 0, 3, 3), Box(1, 1, 2, 2), true, 4},
                      MergeCase{"InsideAlongAnEdge", Box(0, 0, 2, 1), Box(0, 0, 1, 1), true, 4},
                      MergeCase{"GapOfRounding", Box(0, 0, 1, 1), Box(1.0000001f, 0, 2, 1), true, 4},
                      MergeCase{"Gap", Box(0, 0, 1, 1), Box(1.01f, 0, 2, 1), false, 0},
                      MergeCase{"LShape", Box(0, 0, 2, 1), Box(0, 1, 1, 2), false, 0},
                      MergeCase{"CornersTouch", Box(0, 0, 1, 1), Box(1, 1, 2, 2), false, 0},
                      // Two openings of a cell seen from beside it: their far corners lower
                      // than the shared one, a roof over both.
                      MergeCase{"Roof", Window({{0, 0}, {1, -0.2f}, {1, 1.2f}, {0, 1}}),
                                Window({{1, -0.2f}, {2, 0}, {2, 1}, {1, 1.2f}}), true, 6},
                      // The same with the second window's corners the other way round.
                      MergeCase{"RoofOtherWayRound", Window({{0, 0}, {1, -0.2f}, {1, 1.2f}, {0, 1}}),
                                Window({{1, 1.2f}, {2, 1}, {2, 0}, {1, -0.2f}}), true, 6},
                      // Both on one side of the edge they share, crossing each other.
                      MergeCase{"SameSideOfASharedEdge", Window({{0, 1}, {3, -1.5f}, {0.5f, -0.5f}, {0, 0}}),
                                Window({{0, 0}, {1.5f, 1.5f}, {1.5f, 3}, {0, 1}}), false, 0},
                      MergeCase{"Valley", Window({{0, 0}, {1, 0.2f}, {1, 0.8f}, {0, 1}}),
                                Window({{1, 0.2f}, {2, 0}, {2, 1}, {1, 0.8f}}), false, 0}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

// A convex quad with the edge from (0, 1) to (0, 0) on the side of x the sign gives, its
// other corners drawn at random; either way round.
Window RandomQuadOnEdge(std::mt19937& random, float side)
{
    std::uniform_real_distribution<float> across(0.05f, 3.0f), along(-0.5f, 1.5f);
    for (;;) {
        std::vector<std::pair<float, float>> corners = {
            {0, 0}, {side * across(random), along(random)}, {side * across(random), along(random)}, {0, 1}};
        bool convex = true;
        for (int i = 0; i < 4; ++i) {
            const auto& a = corners[i];
            const auto& b = corners[(i + 1) % 4];
            const auto& c = corners[(i + 2) % 4];
            const float turn = (b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first);
            convex = convex && side * turn > 0.01f;
        }
        if (!convex)
            continue;
        if (random() % 2 == 0)
            std::reverse(corners.begin(), corners.end());
        return Window(corners);
    }
}

// The corner of w next to corner (0, v) that is not on the edge x = 0.
CVector NextOffTheEdge(const Window& w, float v)
{
    const size_t n = w.points.size();
    for (size_t i = 0; i < n; ++i) {
        if (w.points[i].x != 0.0f || w.points[i].y != v)
            continue;
        const CVector& after = w.points[(i + 1) % n];
        return after.x != 0.0f ? after : w.points[(i + n - 1) % n];
    }
    return CVector(0, 0, 0);
}

// Where the line through p and q crosses x = 0.
float CrossingAtZero(const CVector& p, const CVector& q) { return p.y + (0.0f - p.x) * (q.y - p.y) / (q.x - p.x); }

// Two windows sharing an edge, on either side of it or on the same side: every union
// merged has edge planes that hold every corner of both windows, and two windows on
// either side whose union is clearly convex at both ends of the edge merge into six
// corners.
TEST(WindowMergeTest, WindowsSharingAnEdgeMergeExactlyIntoAConvexUnion)
{
    std::mt19937 random(7u);
    const CPlaneAxes axes(CVector(0, 0, 1));
    int convex = 0;
    for (int n = 0; n < 20000; ++n) {
        const bool eitherSide = n % 2 == 0;
        const Window a = RandomQuadOnEdge(random, 1.0f);
        const Window b = RandomQuadOnEdge(random, eitherSide ? -1.0f : 1.0f);
        CVector out[kMaxClipPoints];
        CVector outPlanes[kMaxClipPoints];
        int count = 0;
        const bool merges = MergeWindows(a.Edges(), b.Edges(), axes, 1.0f, out, outPlanes, count);
        // On either side the union is convex at an end of the edge when the line between
        // the corners next to it passes inside the edge.
        if (eitherSide && CrossingAtZero(NextOffTheEdge(a, 0), NextOffTheEdge(b, 0)) > 0.05f &&
            CrossingAtZero(NextOffTheEdge(a, 1), NextOffTheEdge(b, 1)) < 0.95f) {
            ASSERT_TRUE(merges) << "pair " << n;
            EXPECT_EQ(count, 6) << "pair " << n;
            ++convex;
        }
        if (!merges)
            continue;
        for (int i = 0; i < count; ++i) {
            CVector m = outPlanes[i];
            ASSERT_TRUE(m.Normalize());
            for (const Window* w : {&a, &b})
                for (const CVector& p : w->points)
                    ASSERT_GE(p.Dot(m), -1e-5f) << "pair " << n << " edge " << i;
        }
    }
    EXPECT_GT(convex, 1000) << "pairs whose union is clearly convex";
}

// A unit normal turned by angle radians about the line through the origin along axis.
CVector Turned(const CVector& n, const CVector& axis, float angle)
{
    CVector k = axis;
    k.Normalize();
    // Rodrigues: n cos + (k x n) sin + k (k . n)(1 - cos).
    return n.Scale(std::cos(angle))
        .Add(k.Cross(n).Scale(std::sin(angle)))
        .Add(k.Scale(k.Dot(n) * (1.0f - std::cos(angle))));
}

struct VolumeCase {
    const char* name;
    std::vector<CVector> edgePlanes;
    std::vector<int> kept;  // the inputs that come out, in order
};

class VolumeOfEdgePlanesTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeOfEdgePlanesTest, KeepsEachDirectionOnceNormalised)
{
    const VolumeCase& c = GetParam();
    std::vector<CPackedVector> packed;
    for (const CVector& n : c.edgePlanes)
        packed.push_back(CPackedVector::Pack(n));
    std::vector<CVector> planes(c.edgePlanes.size() + 1);
    const int count = VolumeOfEdgePlanes(packed.data(), int(packed.size()), planes.data());
    ASSERT_EQ(count, int(c.kept.size()));
    for (int i = 0; i < count; ++i) {
        CVector expected = c.edgePlanes[size_t(c.kept[size_t(i)])];
        expected.Normalize();
        EXPECT_EQ(planes[size_t(i)].x, expected.x) << i;
        EXPECT_EQ(planes[size_t(i)].y, expected.y) << i;
        EXPECT_EQ(planes[size_t(i)].z, expected.z) << i;
    }
}

const CVector kSide = [] {
    CVector n(0.6f, 0.1f, -0.79f);
    n.Normalize();
    return n;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, VolumeOfEdgePlanesTest,
    ::testing::Values(
        VolumeCase{"ScaledCopy", {kSide, kSide.Scale(7.0f)}, {0}},
        VolumeCase{"TurnedByHalfAThousandthAboutY", {kSide, Turned(kSide, CVector(0, 1, 0), 5e-4f)}, {0}},
        VolumeCase{"TurnedByHalfAThousandthAboutZ", {kSide, Turned(kSide, CVector(0, 0, 1), 5e-4f)}, {0}},
        VolumeCase{"TurnedByTwoThousandths", {kSide, Turned(kSide, CVector(0, 1, 0), 2e-3f)}, {0, 1}},
        VolumeCase{"AlmostTheSameAsAnEarlierPlaneNotTheLast",
                   {kSide, CVector(-0.7f, 0, -0.7f), CVector(0, 1, 0), Turned(kSide, CVector(1, 1, 0), 3e-4f)},
                   {0, 1, 2}},
        VolumeCase{"FarApartInEveryCoordinate",
                   {CVector(1, 0, 0), CVector(0, 1, 0), CVector(0, 0, 1), CVector(-1, 0, 0), CVector(0, -1, 0)},
                   {0, 1, 2, 3, 4}},
        VolumeCase{"ApartOnlyInZ", {CVector(0.05f, 0.05f, 1), CVector(0.05f, 0.05f, -1)}, {0, 1}},
        VolumeCase{"ZeroLengthLeftOut", {CVector(0, 0, 0), kSide}, {1}}),
    [](const ::testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

} // namespace
