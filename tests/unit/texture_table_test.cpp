/*
 * Tests name lookup in the texture table and the life of the extra textures that circulate between
 * a table and the global pool. NewTexture takes a node from the front of the pool, or creates one
 * when it is empty, and appends it to the table's extraTextures. ReleaseTexture puts a node back
 * at the front, while Clear and the destructors append theirs at the end. The pool outlives each
 * test and keeps its nodes, so tests must either drain it, compare it with a snapshot or look just
 * at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "texture/TextureTable.h"

namespace {

// Nodes of a list from front to back.
std::vector<CTextureNode*> Nodes(const CTextureList& list)
{
    std::vector<CTextureNode*> nodes;
    // The list has a sentinel at both ends. The tail is the node without a successor, so the loop
    // stops before collecting it, and an empty list gives no nodes.
    for (CTextureNode* node = list.head.next; node && node->next; node = node->next)
        nodes.push_back(node);
    return nodes;
}

// The last count nodes of the pool, front to back.
std::vector<CTextureNode*> PoolTail(size_t count)
{
    const std::vector<CTextureNode*> nodes = Nodes(g_texturePool);
    // The count is clamped to the pool's size, so a pool that is too short gives a shorter vector
    // and a failed comparison instead of an iterator before the beginning.
    return std::vector<CTextureNode*>(nodes.end() - static_cast<long>(std::min(count, nodes.size())), nodes.end());
}

// The downcast is unchecked; the tests use it on textures that came from NewTexture, which are
// nodes.
CTextureNode* AsNode(CTexture* texture) { return static_cast<CTextureNode*>(texture); }

struct LookupCase {
    const char* name;
    int index;  // -1: not found
};

class LookupTest : public ::testing::TestWithParam<LookupCase> {
protected:
    // Each case gets a fresh fixture, and so a newly filled table.
    void SetUp() override { table.DefineStandardTextures(); }
    CTextureTable table;
};

TEST_P(LookupTest, FindsEntriesByExactName)
{
    const LookupCase& c = GetParam();
    EXPECT_EQ(table.IndexOf(c.name), c.index);
    EXPECT_EQ(table.Find(c.name), c.index >= 0 ? table.Get(c.index) : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookupTest,
                         ::testing::Values(LookupCase{"vurel1", 0}, LookupCase{"wall1", 1}, LookupCase{"Wall1", -1},
                                           LookupCase{"lightmap0", 7}, LookupCase{"a9", 26},
                                           LookupCase{"trface1", 31}, LookupCase{"wall1.bmp", -1},
                                           LookupCase{"", -1}, LookupCase{"nothing", -1}),
                         [](const ::testing::TestParamInfo<LookupCase>& info) {
                             std::string name;
                             // Test names may hold just letters, digits and underscores, so
                             // "wall1.bmp" becomes case6_wall1_bmp. The index keeps names unique
                             // and gives the empty name something to show. The cast is needed
                             // because isalnum is undefined for negative values.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return "case" + std::to_string(info.index) + "_" + name;
                         });

TEST(TextureTableTest, AnEmptyTableFindsNothing)
{
    CTextureTable table;
    EXPECT_EQ(table.Find("wall1"), nullptr);
    EXPECT_EQ(table.IndexOf("wall1"), -1);
    EXPECT_EQ(table.GetLightmapLevel(0), nullptr);
    EXPECT_TRUE(table.extraTextures.IsEmpty());
}

TEST(TextureTableTest, StandardTexturesHaveTheirFilesAndLevels)
{
    CTextureTable table;
    table.DefineStandardTextures();
    ASSERT_EQ(table.entryCount, 32);
    for (int i = 0; i < table.entryCount; ++i) {
        const CTexture* t = table.Get(i);
        EXPECT_EQ(std::string(t->fileName), std::string(t->name) + ".bmp");
        EXPECT_EQ(t->source, 1);
    }
    struct Flags {
        int index, format, mipmaps;
    };
    // The samples sit on both sides of the block without mipmaps: 7 and 26 are its ends, 6 and 27
    // its neighbours.
    for (const Flags& f : {Flags{0, 1, 1}, Flags{2, 3, 1}, Flags{6, 3, 1}, Flags{7, 3, 0}, Flags{26, 3, 0},
                           Flags{27, 1, 1}}) {
        EXPECT_EQ(table.Get(f.index)->format, f.format) << f.index;
        EXPECT_EQ(table.Get(f.index)->mipmaps, f.mipmaps) << f.index;
    }
    // Level n is entry 7 + n for 0 to 9. Unchecked, 10 would reach entry 17 and -1 entry 6, which
    // are other textures.
    const int levels[] = {0, 9, 10, -1};
    const CTexture* expected[] = {table.Get(7), table.Get(16), nullptr, nullptr};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(table.GetLightmapLevel(levels[i]), expected[i]) << levels[i];
}

TEST(TextureTableTest, NewTextureOnAnEmptyPoolCreatesANodeAndReleaseRecyclesIt)
{
    CTextureTable table;
    // Drain whatever earlier tests left in the pool.
    while (!g_texturePool.IsEmpty())
        table.NewTexture();
    // The drained nodes now belong to this table. The list is kept to show that the next texture
    // is a new node and that releasing it restores this exact state.
    const std::vector<CTextureNode*> before = Nodes(table.extraTextures);

    CTexture* t = table.NewTexture();
    EXPECT_EQ(std::find(before.begin(), before.end(), AsNode(t)), before.end());
    EXPECT_EQ(t->pooled, 1);
    EXPECT_EQ(Nodes(table.extraTextures).back(), AsNode(t));
    t->dynamic = 1;
    t->AllocateDynamic(4, 4, 1.0f);
    ASSERT_NE(t->pixels, nullptr);

    CTextureTable::ReleaseTexture(t);
    // Released nodes go to the front of the pool, which is why the next NewTexture returns this
    // one.
    EXPECT_EQ(g_texturePool.head.next, AsNode(t));
    EXPECT_EQ(Nodes(table.extraTextures), before);
    CTexture* again = table.NewTexture();
    EXPECT_EQ(again, t);
    EXPECT_EQ(again->pixels, nullptr);
    EXPECT_EQ(again->glTexture, 0u);
    EXPECT_EQ(again->uploaded, 0);
    // A recycled texture can carry settings from its previous use, so the caller must set the
    // fields it relies on.
    EXPECT_EQ(again->dynamic, 1);  // fields other than the released ones stay
}

TEST(TextureTableTest, ReleaseTextureHandsOutTheMostRecentlyReleasedFirst)
{
    CTextureTable table;
    CTexture* a = table.NewTexture();
    CTexture* b = table.NewTexture();
    // Released in the reverse of the order expected back: a goes in last and therefore comes out
    // first.
    CTextureTable::ReleaseTexture(b);
    CTextureTable::ReleaseTexture(a);
    EXPECT_EQ(table.NewTexture(), a);
    EXPECT_EQ(table.NewTexture(), b);
}

TEST(TextureTableTest, ReleaseTextureIgnoresNullAndTableEntries)
{
    CTextureTable table;
    table.DefineStandardTextures();
    CTexture* entry = table.Get(1);
    entry->dynamic = 1;
    entry->AllocateDynamic(2, 2, 1.0f);
    // The address is kept to show that the release neither frees nor replaces the entry's buffer.
    const uint8_t* pixels = entry->pixels;
    const std::vector<CTextureNode*> pool = Nodes(g_texturePool);
    CTextureTable::ReleaseTexture(entry);
    CTextureTable::ReleaseTexture(nullptr);
    EXPECT_EQ(entry->pixels, pixels);
    EXPECT_EQ(table.Find("wall1"), entry);
    EXPECT_EQ(Nodes(g_texturePool), pool);
}

TEST(TextureTableTest, ClearMovesExtraTexturesInOrderToTheEndOfThePool)
{
    CTextureTable table;
    table.DefineStandardTextures();
    std::vector<CTextureNode*> extra;
    for (int i = 0; i < 3; ++i) {
        extra.push_back(AsNode(table.NewTexture()));
        extra.back()->dynamic = 1;
        extra.back()->AllocateDynamic(2, 2, 1.0f);
    }
    // A table entry holds pixels too, so Clear runs with buffers in both the entries and the extra
    // list.
    table.Get(0)->dynamic = 1;
    table.Get(0)->AllocateDynamic(2, 2, 1.0f);
    table.Clear();
    EXPECT_EQ(PoolTail(3), extra);
    // The node pointers are still valid after Clear because the nodes moved to the pool; just
    // their pixels were given up.
    for (CTextureNode* node : extra)
        EXPECT_EQ(node->pixels, nullptr);
    EXPECT_TRUE(table.extraTextures.IsEmpty());
    EXPECT_EQ(table.entryCount, 0);
    EXPECT_EQ(table.entries, nullptr);
    EXPECT_EQ(table.Find("vurel1"), nullptr);
}

TEST(TextureTableTest, DestroyingATableOrListMovesItsNodesToTheEndOfThePool)
{
    std::vector<CTextureNode*> extra;
    {
        // The inner scope ends the table's life before the pool is examined.
        CTextureTable table;
        extra.push_back(AsNode(table.NewTexture()));
        extra.push_back(AsNode(table.NewTexture()));
    }
    EXPECT_EQ(PoolTail(2), extra);

    std::vector<CTextureNode*> listed;
    {
        CTextureList list;
        for (int i = 0; i < 2; ++i) {
            CTextureNode* node = new CTextureNode;
            // Links the node in before the tail; in an empty list tail.prev is the head. The old
            // last node must be updated before tail.prev is overwritten, or the new node would end
            // up pointing to itself.
            node->prev = list.tail.prev;
            node->next = &list.tail;
            list.tail.prev->next = node;
            list.tail.prev = node;
            listed.push_back(node);
        }
    }
    // The nodes made with new are not deleted here, since the list's destructor has handed them to
    // the pool.
    EXPECT_EQ(PoolTail(2), listed);
}

} // namespace
