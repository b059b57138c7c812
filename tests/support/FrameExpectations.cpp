#include "FrameExpectations.h"

#include <gtest/gtest.h>

#include "math/ObjectFrame.h"

void ExpectSameAxes(const CObjectFrame& actual, const CObjectFrame& expected)
{
    const CVector* actualAxes[3] = {&actual.axis0, &actual.axis1, &actual.axis2};
    const CVector* expectedAxes[3] = {&expected.axis0, &expected.axis1, &expected.axis2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actualAxes[i]->x, expectedAxes[i]->x);
        EXPECT_EQ(actualAxes[i]->y, expectedAxes[i]->y);
        EXPECT_EQ(actualAxes[i]->z, expectedAxes[i]->z);
    }
}
