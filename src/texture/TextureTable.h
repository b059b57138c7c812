#pragma once

#include "texture/TextureBudget.h"
#include "texture/TextureList.h"

// The process-wide set of named file textures, the extra (pooled) textures handed out
// at run time and the render target of the dynamic-light pass. The entries' file texels
// share one budget: a file that would overrun what is left of it is left out, and later,
// smaller files still load while they fit.
class CTextureTable {
public:
    CTextureBudget budget;
    CTexture* entries = nullptr;
    int entryCount = 0;
    CTextureList extraTextures;
    CTexture lightmapTarget;
    CTexture* lightmapLevels[10] = {};

    explicit CTextureTable(size_t budgetBytes = kTextureBudgetBytes) : budget(budgetBytes) {}
    CTextureTable(const CTextureTable&) = delete;
    CTextureTable& operator=(const CTextureTable&) = delete;
    virtual ~CTextureTable();

    // count default textures as the entries, charging the budget (nothing for count <= 0).
    void Allocate(int count);
    // The entry at index; the caller keeps 0 <= index < entryCount.
    CTexture* Get(int index) const { return &entries[index]; }
    // lightmapLevels[level] for level 0..9, null for any other level.
    CTexture* GetLightmapLevel(int level) const;
    // First entry whose name matches exactly (case-sensitive); null if none.
    CTexture* Find(const char* name) const;
    // Index of that entry, or -1.
    int IndexOf(const char* name) const;
    // A texture from the front of g_texturePool (or new), appended to extraTextures.
    CTexture* NewTexture();
    // Gives a pooled texture back to the front of g_texturePool; ignores others.
    static void ReleaseTexture(CTexture* texture);
    // The API objects of every entry, extra texture and the render target go; pixels stay.
    void ReleaseApiTextures();
    // Releases entries and extra textures, moves the extra nodes in order to the end of
    // the pool, destroys the entries and releases the render target.
    void Clear();

    // Allocate(32), the 32 Define calls and the ten lightmap levels of the program.
    void DefineStandardTextures();
    // File name of the index-th of those 32 textures; null for any other index.
    static const char* StandardTextureFile(int index);
};

extern CTextureTable g_textureTable;
