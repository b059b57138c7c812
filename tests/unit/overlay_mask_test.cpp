/*
 * Checks that COverlayMask::Build turns a list of pixel coordinates into a byte mask over their
 * bounding box, 255 for a kept pixel and 0 elsewhere. The parameterised test confirms the box
 * first and then indexes Bytes() with it, row by row. The last test rebuilds one mask with
 * alternating box sizes, so it covers what carries over between builds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/OverlayMask.h"

namespace {

constexpr int kViewWidth = 8;
constexpr int kViewHeight = 6;

struct CMaskCase {
    const char* name;
    // Flat x, y pairs: {2, 1, 3, 1} is the two pixels (2, 1) and (3, 1).
    std::vector<int16_t> xy;
    int maxWidth;
    int maxHeight;
    bool built;
    int left, top, width, height;
    std::vector<std::string> rows;  // '#' set, '.' clear, top row first
};

class OverlayMaskTest : public ::testing::TestWithParam<CMaskCase> {};

TEST_P(OverlayMaskTest, HoldsTheKeptPixelsOverTheirBox)
{
    const CMaskCase& c = GetParam();
    COverlayMask mask;
    ASSERT_EQ(mask.Build(c.xy.data(), static_cast<int>(c.xy.size() / 2), kViewWidth, kViewHeight, c.maxWidth,
                         c.maxHeight),
              c.built);
    // The box fields of such a case are only fillers, so nothing is read after a failed build.
    if (!c.built)
        return;
    EXPECT_EQ(mask.Left(), c.left);
    EXPECT_EQ(mask.Top(), c.top);
    ASSERT_EQ(mask.Width(), c.width);
    ASSERT_EQ(mask.Height(), c.height);
    for (int y = 0; y < c.height; ++y) {
        // A byte other than 0 or 255 becomes '?', which matches no expected row.
        std::string row;
        for (int x = 0; x < c.width; ++x)
            row += mask.Bytes()[y * c.width + x] == 255 ? '#' : (mask.Bytes()[y * c.width + x] == 0 ? '.' : '?');
        EXPECT_EQ(row, c.rows[y]) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayMaskTest,
    ::testing::Values(
        CMaskCase{"NoPixels", {}, 64, 64, false, 0, 0, 0, 0, {}},
        CMaskCase{"APixelAndItsNeighbours", {2, 1, 3, 1, 2, 3}, 64, 64, true, 2, 1, 2, 3, {"##", "..", "#."}},
        // A pixel one left of or above the view casts its shadow into it.
        CMaskCase{"OneBeforeTheViewIsKept", {-1, -1, 0, 0}, 64, 64, true, -1, -1, 2, 2, {"#.", ".#"}},
        CMaskCase{"BeyondTheViewIsLeftOut", {-2, 0, 8, 0, 0, 6, 0, -2, 7, 5}, 64, 64, true, 7, 5, 1, 1, {"#"}},
        CMaskCase{"AllOutsideBuildsNothing", {-2, -2, 100, 3, 3, 100}, 64, 64, false, 0, 0, 0, 0, {}},
        CMaskCase{"TheBoxIsCutToItsLargestSize", {0, 0, 5, 0, 0, 4, 1, 1}, 2, 3, true, 0, 0, 2, 3,
                  {"#.", ".#", ".."}}),
    [](const ::testing::TestParamInfo<CMaskCase>& info) { return std::string(info.param.name); });

// The same overlay every frame reuses the storage of the first.
TEST(OverlayMask, RebuildingKeepsItsStorage)
{
    const std::vector<int16_t> large = {0, 0, 7, 5};
    const std::vector<int16_t> small = {3, 3, 4, 4};
    COverlayMask mask;
    ASSERT_TRUE(mask.Build(large.data(), 2, kViewWidth, kViewHeight, 64, 64));
    // Taken after the 8 x 6 build, the largest here, so no later build needs more bytes.
    const uint8_t* storage = mask.Bytes();
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(mask.Build(small.data(), 2, kViewWidth, kViewHeight, 64, 64));
        EXPECT_EQ(mask.Bytes(), storage);
        ASSERT_TRUE(mask.Build(large.data(), 2, kViewWidth, kViewHeight, 64, 64));
        EXPECT_EQ(mask.Bytes(), storage);
    }
    // What the larger box held is gone from the smaller one.
    ASSERT_TRUE(mask.Build(small.data(), 2, kViewWidth, kViewHeight, 64, 64));
    // The box starts at (3, 3) and is 2 wide: (3, 3) is byte 0 and (4, 4) is byte 3, which leaves
    // 1 and 2 clear.
    EXPECT_EQ(mask.Bytes()[1], 0);
    EXPECT_EQ(mask.Bytes()[2], 0);
}

}  // namespace
