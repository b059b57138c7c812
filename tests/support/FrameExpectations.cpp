/*
 * Compares object frames axis by axis with non-fatal expectations, so one call can report several
 * wrong components.
 */
#include "FrameExpectations.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math/ObjectFrame.h"

void ExpectSameAxes(const CObjectFrame& actual, const CObjectFrame& expected)
{
    const CVector* actualAxes[3] = {&actual.axis0, &actual.axis1, &actual.axis2};
    const CVector* expectedAxes[3] = {&expected.axis0, &expected.axis1, &expected.axis2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // EXPECT_EQ compares with ==: 0 and -0 pass as equal, and a NaN fails even against itself.
        EXPECT_EQ(actualAxes[i]->x, expectedAxes[i]->x);
        EXPECT_EQ(actualAxes[i]->y, expectedAxes[i]->y);
        EXPECT_EQ(actualAxes[i]->z, expectedAxes[i]->z);
    }
}

void ExpectOrthonormal(const CObjectFrame& frame, float tolerance)
{
    const CVector* axes[3] = {&frame.axis0, &frame.axis1, &frame.axis2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(std::sqrt(axes[i]->Dot(*axes[i])), 1.0f, tolerance) << "length of axis " << i;
        // Starting at i + 1 visits each pair once: 0-1, 0-2 and 1-2.
        for (int j = i + 1; j < 3; ++j)
            EXPECT_NEAR(axes[i]->Dot(*axes[j]), 0.0f, tolerance) << "axes " << i << " and " << j;
    }
}
