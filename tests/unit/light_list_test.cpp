/*
 * Checks the light lists and the way their lights brighten a colour. Nodes circulate between lists
 * and the global g_lightPool: AddLight takes the pool's first node, and a destroyed list appends
 * its nodes to the pool with their fields untouched. LightAt starts from a base colour and screens
 * each effective light onto it. Tests that depend on which node comes next use a fixture that
 * drains the pool first.
 */
#include <gtest/gtest.h>

#include "geometry/LightList.h"

namespace {

// Moves every node out of the global pool for the life of the fixture, so that a test
// sees an empty pool; the nodes go back to the pool when the holder is destroyed.
class EmptyPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each AddLight(true) moves the pool's first node into m_holder, so the loop ends once the
        // pool has none left.
        while (g_lightPool.First() != nullptr)
            m_holder.AddLight(true);
    }

    // As a fixture member it outlives the lists local to a test body, so the drained nodes return
    // only after those lists have given back theirs.
    CLightList m_holder;
};

// Sets all six fields together, because a node reused from the pool still carries the values of
// its previous list.
void SetLight(CLight& light, const CVector& position, CColor color, float radius, float intensity, uint8_t enabled,
              int type)
{
    light.position = position;
    light.color = color;
    light.radius = radius;
    light.intensity = intensity;
    light.enabled = enabled;
    light.type = type;
}

TEST(LightList, EmptyListHasNoFirstAndLeavesTheBaseColour)
{
    const CLightList list;
    // First gives null for an empty list, not the tail sentinel that head.next points to.
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.head.next, &list.tail);
    EXPECT_EQ(list.tail.prev, &list.head);
    const CColor lit = list.LightAt(CVector(1, 2, 3), CColor(10, 20, 30));
    EXPECT_EQ(lit.r, 10);
    EXPECT_EQ(lit.g, 20);
    EXPECT_EQ(lit.b, 30);
}

// The light is pure red and lies distance along z from the lit point at the origin, so only the
// red channel may differ from base.
struct LightAtCase {
    const char* name;
    float distance;
    float radius;
    float intensity;
    uint8_t enabled;
    int type;
    CColor base;
    CColor expected;
};

class LightAtTest : public ::testing::TestWithParam<LightAtCase> {};

// Screening adds the light's share of what the base lacks to 255. At distance 5 of radius 10 the
// red light counts half, 127 after truncation; on a base of 100 that adds 127 * 155 / 255, about
// 77, giving 177. Intensity 4 would double full strength and is held at 255. With radius 0 at
// distance 0 the ratio would be 0 / 0, and the base must come back unchanged.
TEST_P(LightAtTest, ScreensTheScaledLightColourOntoTheBase)
{
    const LightAtCase& c = GetParam();
    CLightList list;
    SetLight(*list.AddLight(true), CVector(0, 0, c.distance), CColor(255, 0, 0), c.radius, c.intensity, c.enabled,
             c.type);
    const CColor lit = list.LightAt(CVector(0, 0, 0), c.base);
    EXPECT_EQ(lit.r, c.expected.r);
    EXPECT_EQ(lit.g, c.expected.g);
    EXPECT_EQ(lit.b, c.expected.b);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LightAtTest,
    ::testing::Values(
        LightAtCase{"HalfRangeOnBlack", 5, 10, 1, 1, 1, CColor(0, 0, 0), CColor(127, 0, 0)},
        LightAtCase{"HalfRangeOnGrey", 5, 10, 1, 1, 1, CColor(100, 100, 100), CColor(177, 100, 100)},
        LightAtCase{"AtTheRange", 10, 10, 1, 1, 1, CColor(100, 100, 100), CColor(100, 100, 100)},
        LightAtCase{"BeyondTheRange", 12, 10, 1, 1, 1, CColor(100, 100, 100), CColor(100, 100, 100)},
        LightAtCase{"Disabled", 5, 10, 1, 0, 1, CColor(100, 100, 100), CColor(100, 100, 100)},
        LightAtCase{"ZeroIntensity", 5, 10, 0, 1, 1, CColor(100, 100, 100), CColor(100, 100, 100)},
        LightAtCase{"NegativeIntensity", 5, 10, -1, 1, 1, CColor(100, 100, 100), CColor(100, 100, 100)},
        LightAtCase{"NotAPointLight", 5, 10, 1, 1, 2, CColor(100, 100, 100), CColor(100, 100, 100)},
        LightAtCase{"ZeroRadius", 0, 0, 1, 1, 1, CColor(100, 100, 100), CColor(100, 100, 100)},
        LightAtCase{"IntensitySaturates", 5, 10, 4, 1, 1, CColor(0, 0, 0), CColor(255, 0, 0)}),
    [](const ::testing::TestParamInfo<LightAtCase>& info) { return std::string(info.param.name); });

TEST(LightList, LightsCombineInListOrderByScreening)
{
    CLightList list;
    // A zero component leaves its channel as it was, so the red light raises only r and the green
    // one only g, each from 0 to 127.
    SetLight(*list.AddLight(true), CVector(0, 0, 5), CColor(255, 0, 0), 10, 1, 1, 1);
    SetLight(*list.AddLight(true), CVector(0, 5, 0), CColor(0, 255, 0), 10, 1, 1, 1);
    const CColor lit = list.LightAt(CVector(0, 0, 0), CColor(0, 0, 0));
    EXPECT_EQ(lit.r, 127);
    EXPECT_EQ(lit.g, 127);
    EXPECT_EQ(lit.b, 0);
}

TEST_F(EmptyPoolTest, DestroyedListGivesItsNodeBackWithItsFields)
{
    CLight* created;
    {
        CLightList list;
        created = list.AddLight(true);
        EXPECT_EQ(list.First(), created);
        SetLight(*created, CVector(1, 2, 3), CColor(4, 5, 6), 7, 8, 1, 1);
    }
    // The node is now in the pool and not deleted, so the pointer kept from the inner scope can
    // still be compared and read.
    EXPECT_EQ(g_lightPool.First(), created);
    CLightList list;
    CLight* reused = list.AddLight(true);
    EXPECT_EQ(reused, created);
    EXPECT_EQ(reused->radius, 7.0f);
    EXPECT_EQ(reused->position.x, 1.0f);
    EXPECT_EQ(reused->color.g, 5);
    EXPECT_EQ(reused->intensity, 8.0f);
    EXPECT_EQ(g_lightPool.First(), nullptr);
}

TEST_F(EmptyPoolTest, PoolHandsOutTheLongestWaitingNodeFirst)
{
    // Starting from an empty pool, these five nodes are all it will hold once both lists are gone,
    // which makes the order below fully predictable.
    CLight* first[3];
    CLight* second[2];
    {
        CLightList a;
        CLightList b;
        for (CLight*& node : first)
            node = a.AddLight(true);
        for (CLight*& node : second)
            node = b.AddLight(true);
    }
    // b was destroyed first, so its nodes went to the pool before a's.
    const CLight* const expected[5] = {second[0], second[1], first[0], first[1], first[2]};
    CLightList list;
    for (const CLight* node : expected)
        EXPECT_EQ(list.AddLight(true), node);
    // The list runs in insertion order between its sentinels.
    const CLight* node = list.First();
    for (const CLight* e : expected) {
        EXPECT_EQ(node, e);
        node = node->next;
    }
    // The fifth node must lead straight to the tail, so the list holds nothing beyond the expected
    // nodes.
    EXPECT_EQ(node, &list.tail);
}

TEST_F(EmptyPoolTest, AddLightWithoutAppendLeavesTheListEmpty)
{
    CLightList list;
    CLight* node = list.AddLight(false);
    EXPECT_EQ(list.First(), nullptr);
    // The caller links it; then the list returns it to the pool.
    list.head.next = node;
    // Both directions have to be linked: head and tail must point at the node, and the node at
    // both sentinels.
    node->prev = &list.head;
    node->next = &list.tail;
    list.tail.prev = node;
    EXPECT_EQ(list.First(), node);
}

} // namespace
