#include <gtest/gtest.h>

#include <vector>

#include "math/Vector.h"
#include "portal/WindowMerge.h"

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
                      MergeCase{"Valley", Window({{0, 0}, {1, 0.2f}, {1, 0.8f}, {0, 1}}),
                                Window({{1, 0.2f}, {2, 0}, {2, 1}, {1, 0.8f}}), false, 0}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

} // namespace
