#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/BoxGrid.h"

namespace {

// Packed boxes unpack to boxes that contain them, at every scale and offset: far from the
// origin, where a float's last place is coarse, and close to it.
TEST(BoxGrid, UnpackedBoxesContainThePackedOnes)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    for (int grid = 0; grid < 400; ++grid) {
        const double offset = (share(random) - 0.5) * std::pow(10.0, 12.0 * share(random) - 3.0);
        const double extent = std::pow(10.0, 10.0 * share(random) - 4.0);
        CBoundingBox bounds;
        bounds.Include(CVector(float(offset), float(offset), float(offset)));
        bounds.Include(CVector(float(offset + extent), float(offset + extent * 0.5), float(offset + extent * 1e-3)));
        CBoxGrid boxGrid;
        boxGrid.Cover(bounds);
        for (int b = 0; b < 200; ++b) {
            CBoundingBox box;
            for (int corner = 0; corner < 2; ++corner) {
                float c[3];
                for (int a = 0; a < 3; ++a)
                    c[a] = bounds.lo[a] + float(share(random)) * (bounds.hi[a] - bounds.lo[a]);
                box.Include(CVector(c[0], c[1], c[2]));
            }
            const CBoundingBox unpacked = boxGrid.Unpack(boxGrid.Pack(box));
            for (int a = 0; a < 3; ++a) {
                ASSERT_LE(unpacked.lo[a], box.lo[a]) << "grid " << grid << " box " << b << " axis " << a;
                ASSERT_GE(unpacked.hi[a], box.hi[a]) << "grid " << grid << " box " << b << " axis " << a;
            }
            // And not much larger: a few cells, or the rounding of a coordinate.
            for (int a = 0; a < 3; ++a) {
                const double cell = (double(bounds.hi[a]) - bounds.lo[a]) / 65000.0 + 1e-38;
                EXPECT_LE(double(box.lo[a]) - unpacked.lo[a], 4 * cell + std::fabs(double(box.lo[a])) * 1.2e-7);
                EXPECT_LE(double(unpacked.hi[a]) - box.hi[a], 4 * cell + std::fabs(double(box.hi[a])) * 1.2e-7);
            }
        }
    }
}

}  // namespace
