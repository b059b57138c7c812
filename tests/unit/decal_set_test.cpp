/*
 * Checks how sets share decal records. A set is a linked list between two sentinels; NewDecal
 * takes the oldest record of g_decalPool or creates one when the pool is empty, and releasing or
 * destroying a set moves its records to the pool's end. The pool is global, so the fixture empties
 * it before each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "decal/DecalSet.h"

namespace {

// The tail is the one node whose next is null, so the walk stops there; an empty set, whose head
// points straight at the tail, gives an empty vector.
std::vector<CDecal*> Records(const CDecalSet& set)
{
    std::vector<CDecal*> records;
    for (CDecal* d = set.head.next; d->next != nullptr; d = d->next)
        records.push_back(d);
    return records;
}

// Each test starts from an empty pool; releasing the pool itself deletes its records.
class DecalSetTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_decalPool.ClearDecals();
        g_decalPool.ReleaseDecals();
        ASSERT_TRUE(g_decalPool.IsEmpty());
    }
};

TEST_F(DecalSetTest, NewSetIsEmptyWithLinkedSentinels)
{
    CDecalSet set;
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.head.prev, nullptr);
    EXPECT_EQ(set.tail.next, nullptr);
    EXPECT_EQ(set.tail.prev, &set.head);
    CDecal record;
    EXPECT_EQ(record.vertices, nullptr);
    EXPECT_EQ(record.vertexCount, 0);
    EXPECT_EQ(record.isCopy, 0);
    EXPECT_EQ(record.polygon.cornerCount, 0);
}

TEST_F(DecalSetTest, NewDecalAppendsInOrderOrStaysUnlinked)
{
    CDecalSet set;
    CDecal* a = set.NewDecal(true);
    CDecal* b = set.NewDecal(true);
    EXPECT_EQ(Records(set), (std::vector<CDecal*>{a, b}));
    EXPECT_EQ(b->prev, a);
    EXPECT_EQ(set.tail.prev, b);
    // An unlinked record is in no set that could release it, so the caller owns it and deletes it
    // below.
    CDecal* loose = set.NewDecal(false);
    EXPECT_EQ(loose->prev, nullptr);
    EXPECT_EQ(loose->next, nullptr);
    EXPECT_EQ(Records(set).size(), 2u);
    delete loose;
}

TEST_F(DecalSetTest, ClearFreesContentsAndKeepsRecords)
{
    CDecalSet set;
    CDecal* a = set.NewDecal(true);
    // The test never deletes this array: ClearDecals takes care of it and leaves a null pointer
    // and a zero count, while the record stays linked.
    a->vertices = new CVertex[3];
    a->vertexCount = 3;
    a->polygon.Allocate(3, nullptr);
    set.ClearDecals();
    EXPECT_EQ(Records(set), std::vector<CDecal*>{a});
    EXPECT_EQ(a->vertices, nullptr);
    EXPECT_EQ(a->vertexCount, 0);
    EXPECT_EQ(a->polygon.cornerCount, 0);
}

TEST_F(DecalSetTest, ReleasedRecordsAreReusedOldestFirst)
{
    CDecalSet first;
    CDecal* a = first.NewDecal(true);
    CDecal* b = first.NewDecal(true);
    CDecalSet second;
    CDecal* c = second.NewDecal(true);

    first.ClearDecals();
    first.ReleaseDecals();
    EXPECT_TRUE(first.IsEmpty());
    second.ClearDecals();
    second.ReleaseDecals();
    // Released chains go to the pool's end in order.
    EXPECT_EQ(Records(g_decalPool), (std::vector<CDecal*>{a, b, c}));

    CDecalSet third;
    EXPECT_EQ(third.NewDecal(true), a);
    // With a taken, b is next whichever set asks. Then c leaves the pool empty, and the fourth
    // request has to create a record.
    EXPECT_EQ(second.NewDecal(true), b);
    EXPECT_EQ(Records(g_decalPool), std::vector<CDecal*>{c});
    EXPECT_EQ(third.NewDecal(true), c);
    CDecal* fresh = third.NewDecal(true);
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_NE(fresh, c);
    EXPECT_TRUE(g_decalPool.IsEmpty());
}

TEST_F(DecalSetTest, DestroyedSetGivesItsRecordsEmptiedToThePool)
{
    CDecal* a;
    {
        CDecalSet set;
        a = set.NewDecal(true);
        a->vertices = new CVertex[4];
        a->vertexCount = 4;
    }
    // The record moved to the pool instead of being deleted, so a is still valid here.
    EXPECT_EQ(Records(g_decalPool), std::vector<CDecal*>{a});
    EXPECT_EQ(a->vertices, nullptr);
    EXPECT_EQ(a->vertexCount, 0);
}

TEST_F(DecalSetTest, ReleasingAnEmptySetChangesNothing)
{
    CDecalSet set;
    set.ReleaseDecals();
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_TRUE(g_decalPool.IsEmpty());
}

}  // namespace
