/*
 * Owns the program's named textures as one array, and lends out extra textures that move between
 * its own list and the shared pool. DefineStandardTextures fills the array from a constant table
 * without reading a file; texels arrive later, when a texture is loaded or uploaded. Array entries
 * are charged to the table's budget, extra textures are not. Clear empties everything and also
 * serves as the destructor's work.
 */
#include "texture/TextureTable.h"

#include <cstring>

#include "math/IntrusiveList.h"
#include "render/CurrentApi.h"
#include "render/RendererCodes.h"

// The pool is defined first so that it is constructed before the table and destroyed after it.
CTextureList g_texturePool;
CTextureTable g_textureTable;

namespace {

constexpr int kLightmapLevelCount = 10;
// Index of the row lightmap0 in kStandardTextures. The ten levels must stay consecutive from
// there: level 3 is row 7 + 3 = 10, lightmap3. A row inserted before them has to move this number
// too.
constexpr int kFirstLightmapLevel = 7;

// The arguments of one Define call; the source is the same for each row and so is not stored.
struct StandardTexture {
    const char* name;
    const char* fileName;
    int format;
    uint8_t mipmaps;
};

// The program's named textures, by index.
constexpr StandardTexture kStandardTextures[] = {
    {"vurel1", "vurel1.bmp", kFormatColour, 1},
    {"wall1", "wall1.bmp", kFormatColour, 1},
    {"blood1", "blood1.bmp", kFormatAlpha, 1},
    {"alienblood1", "alienblood1.bmp", kFormatAlpha, 1},
    {"explmark1", "explmark1.bmp", kFormatAlpha, 1},
    {"bullethole1", "bullethole1.bmp", kFormatAlpha, 1},
    {"crack1", "crack1.bmp", kFormatAlpha, 1},
    {"lightmap0", "lightmap0.bmp", kFormatAlpha, 0},
    {"lightmap1", "lightmap1.bmp", kFormatAlpha, 0},
    {"lightmap2", "lightmap2.bmp", kFormatAlpha, 0},
    {"lightmap3", "lightmap3.bmp", kFormatAlpha, 0},
    {"lightmap4", "lightmap4.bmp", kFormatAlpha, 0},
    {"lightmap5", "lightmap5.bmp", kFormatAlpha, 0},
    {"lightmap6", "lightmap6.bmp", kFormatAlpha, 0},
    {"lightmap7", "lightmap7.bmp", kFormatAlpha, 0},
    {"lightmap8", "lightmap8.bmp", kFormatAlpha, 0},
    {"lightmap9", "lightmap9.bmp", kFormatAlpha, 0},
    {"a0", "a0.bmp", kFormatAlpha, 0},
    {"a1", "a1.bmp", kFormatAlpha, 0},
    {"a2", "a2.bmp", kFormatAlpha, 0},
    {"a3", "a3.bmp", kFormatAlpha, 0},
    {"a4", "a4.bmp", kFormatAlpha, 0},
    {"a5", "a5.bmp", kFormatAlpha, 0},
    {"a6", "a6.bmp", kFormatAlpha, 0},
    {"a7", "a7.bmp", kFormatAlpha, 0},
    {"a8", "a8.bmp", kFormatAlpha, 0},
    {"a9", "a9.bmp", kFormatAlpha, 0},
    {"ground1", "ground1.bmp", kFormatColour, 1},
    {"dirt1", "dirt1.bmp", kFormatColour, 1},
    {"grass1", "grass1.bmp", kFormatColour, 1},
    {"stone", "stone.bmp", kFormatColour, 1},
    {"trface1", "trface1.bmp", kFormatColour, 1},
};
constexpr int kStandardTextureCount = sizeof kStandardTextures / sizeof kStandardTextures[0];

} // namespace

CTextureTable::~CTextureTable() { Clear(); }

void CTextureTable::Allocate(int count)
{
    if (count <= 0)
        return;
    // Expected once on an empty table; an earlier array is released rather than leaked.
    delete[] entries;
    // The new array makes earlier pointers from Find, Get and GetLightmapLevel invalid.
    entries = new CTexture[count];
    entryCount = count;
    // A texture is constructed with a null budget, which means no limit, so each entry is tied to
    // the table's budget before anything can load.
    for (int i = 0; i < count; ++i)
        entries[i].budget = &budget;
}

CTexture* CTextureTable::GetLightmapLevel(int level) const
{
    // One comparison covers both ends: as unsigned, -1 becomes a huge number and fails the test
    // like 10 does.
    return static_cast<unsigned>(level) < static_cast<unsigned>(kLightmapLevelCount) ? lightmapLevels[level] : nullptr;
}

CTexture* CTextureTable::Find(const char* name) const
{
    const int index = IndexOf(name);
    return index >= 0 ? &entries[index] : nullptr;
}

int CTextureTable::IndexOf(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < entryCount; ++i) {
        if (std::strcmp(entries[i].name, name) == 0)
            return i;
    }
    return -1;
}

CTexture* CTextureTable::NewTexture()
{
    CTextureNode* node = IntrusiveList::TakeFirst(g_texturePool.head, g_texturePool.tail);
    IntrusiveList::InsertBefore(node, &extraTextures.tail);
    // This mark is what lets ReleaseTexture accept the texture; array entries keep 0 and are
    // ignored there.
    node->pooled = 1;
    return node;
}

void CTextureTable::ReleaseTexture(CTexture* texture)
{
    if (!texture || !texture->pooled)
        return;
    // Drops the API object and the pixels before the node changes lists. The name, sizes and flags
    // such as dynamic are not reset, so the node enters the pool with them.
    texture->Release(CurrentApiType());
    // Only NewTexture marks a texture pooled, so it is a node.
    CTextureNode* const node = static_cast<CTextureNode*>(texture);
    IntrusiveList::Unlink(node);
    // Placed at the front, the texture released last is the first candidate for reuse.
    IntrusiveList::InsertBefore(node, g_texturePool.head.next);
}

void CTextureTable::ReleaseApiTextures()
{
    const int apiType = CurrentApiType();
    for (int i = 0; i < entryCount; ++i)
        entries[i].ReleaseApiTexture(apiType);
    // The loop relies on the tail sentinel being the node without a next: it stops there without
    // releasing it, and at once when the list is empty.
    for (CTextureNode* node = extraTextures.head.next; node->next; node = node->next)
        node->ReleaseApiTexture(apiType);
    lightmapTarget.ReleaseApiTexture(apiType);
}

void CTextureTable::Clear()
{
    // Extra textures are released before they move, so that they take no pixels into the pool. The
    // destructors run by delete[] release the entries a second time, which finds nothing left to
    // free. With entries null and entryCount 0, another Clear is harmless and Find returns null.
    const int apiType = CurrentApiType();
    for (int i = 0; i < entryCount; ++i)
        entries[i].Release(apiType);
    for (CTextureNode* node = extraTextures.head.next; node->next; node = node->next)
        node->Release(apiType);
    extraTextures.MoveAllToPool();
    delete[] entries;
    entries = nullptr;
    entryCount = 0;
    lightmapTarget.Release(apiType);
}

void CTextureTable::DefineStandardTextures()
{
    Allocate(kStandardTextureCount);
    for (int i = 0; i < kStandardTextureCount; ++i) {
        const StandardTexture& t = kStandardTextures[i];
        entries[i].Define(t.name, t.fileName, t.format, t.mipmaps, kSourceBmp);
    }
    // Runs after the Define calls, since Find compares the names they store. The results point
    // into entries and last only as long as that array.
    for (int level = 0; level < kLightmapLevelCount; ++level)
        lightmapLevels[level] = Find(kStandardTextures[kFirstLightmapLevel + level].name);
}

const char* CTextureTable::StandardTextureFile(int index)
{
    // Reads the constant table, so it works before any texture is allocated.
    return index >= 0 && index < kStandardTextureCount ? kStandardTextures[index].fileName : nullptr;
}
