/*
 * Keeps polygon lists in vertex buffers, with their lightmaps gathered in an atlas, so that many
 * polygons go out in few draw calls. DrawPolygonBatch finds or makes the batch belonging to a key
 * and hands it on with the polygons. SelectForBatch enters a polygon under its run and its
 * lightmap source, the atlas or a light target, and DrawBatchRuns draws the entries and empties
 * the selection. Batches share large buffers called arenas, each deleted when its last batch
 * leaves. Polygons that do not fit their batch are refused and have to be drawn singly.
 */
#include <cstddef>

#include "geometry/Polygon.h"
#include "render/OpenGLRenderer.h"
#include "texture/Texture.h"

namespace {

// Where a batch goes in keptBatches' serials: one count for every renderer, so that a key
// a renderer did not fill never matches one of its batches.
unsigned s_lastBatchSerial = 0;

constexpr GLenum kBgra = 0x80E1;

// While a buffer is bound, the GL pointer calls take a byte offset into it in place of an address.
const GLvoid* Offset(size_t bytes) { return reinterpret_cast<const GLvoid*>(bytes); }

}  // namespace

// Draws part of a polygon list, from its kept batch when there is one and through DrawPolygons
// otherwise. Light tiles still being prepared are finished first. The batch covers the whole list,
// so different parts of it share one batch, and first tells where this part begins.
void COpenGLRenderer::DrawPolygonBatch(const std::shared_ptr<CPolygonBatchKey>& key, const CPolygon* polygons,
                                       int polygonCount, int first, int count, const CVertex* vertices,
                                       CTexture** lightmaps, CDecalSet* decalSets, CLightList* lights)
{
    if (!polygons || !vertices)
        return;
    EndLightPreparation();
    // Written as a subtraction so that first + count cannot overflow. With 10 polygons and a count
    // of 4, first may be at most 6.
    const bool inside = first >= 0 && count >= 0 && first <= polygonCount - count;
    KeptBatch* batch =
        glContext && inside ? FindBatch(key, polygons, polygonCount, vertices, lightmaps) : nullptr;
    if (!batch) {
        DrawPolygons(polygons + first, count, vertices, nullptr, 255, lightmaps, decalSets, true, lights, nullptr,
                     nullptr);
        return;
    }
    ViewPoint view;
    const PolygonCall call{vertices, nullptr, 255, lightmaps, decalSets, true, nullptr,
                           glState.IsSourceOverBlending(), nullptr, &view};
    DrawPolygonCall(call, polygons + first, count, lights, nullptr, batch, first);
    // DrawBatchRuns switches blending off for opaque runs, so it is switched on again for the
    // caller.
    if (call.opaqueUnblended)
        glState.EnableBlend(true);
}

// Returns the key's batch, making it on first use, or null when the needed GL functions, the key
// or the lightmaps are missing. A key stands for one polygon array and count: asked with another,
// it yields null and its batch stays as it is.
COpenGLRenderer::KeptBatch* COpenGLRenderer::FindBatch(const std::shared_ptr<CPolygonBatchKey>& key,
                                                       const CPolygon* polygons, int count,
                                                       const CVertex* vertices, CTexture** lightmaps)
{
    if (!key || !lightmaps || !glBindBufferARB || !glGenBuffersARB || !glBufferDataARB || !glBufferSubDataARB ||
        !glDeleteBuffersARB || !glMultiDrawArraysEXT || !glClientActiveTextureARB || maxAtlasSide <= 0)
        return nullptr;
    CPolygonBatchKey& k = *key;
    if (k.renderer == this && k.slot >= 0 && static_cast<size_t>(k.slot) < keptBatches.size()) {
        KeptBatch* kept = keptBatches[static_cast<size_t>(k.slot)].get();
        if (kept && kept->serial == k.serial)
            return kept->polygons == polygons && kept->count == count ? kept : nullptr;
    }
    // Batches whose owners are gone are released once as many were made since the last
    // sweep as there are slots, so that sweeping stays a small share of making.
    if (++batchesMadeSinceSweep > static_cast<int>(keptBatches.size())) {
        SweepBatches();
        batchesMadeSinceSweep = 0;
    }
    size_t slot = 0;
    while (slot < keptBatches.size() && keptBatches[slot])
        ++slot;
    if (slot == keptBatches.size())
        keptBatches.emplace_back();
    keptBatches[slot].reset(new KeptBatch);
    // The vector holds pointers, so this reference stays valid when keptBatches grows.
    KeptBatch& batch = *keptBatches[slot];
    batch.owner = key;
    batch.serial = ++s_lastBatchSerial;
    k.renderer = this;
    k.slot = static_cast<int>(slot);
    k.serial = batch.serial;
    if (!MakeBatch(batch, polygons, count, vertices, lightmaps)) {
        // Kept empty: the polygons are drawn one by one, without trying again.
        ReleaseBatch(batch);
        // SelectForBatch looks entries up by polygon index, so even an empty batch needs one for
        // each polygon.
        batch.layout = CPolygonBatchLayout();
        batch.layout.entries.assign(static_cast<size_t>(count > 0 ? count : 0), CPolygonBatchLayout::Entry());
    }
    return &batch;
}

// Builds the layout, then the buffers and the atlas. On false the batch may already hold an arena
// share or an atlas, which the caller has to release.
bool COpenGLRenderer::MakeBatch(KeptBatch& batch, const CPolygon* polygons, int count, const CVertex* vertices,
                                CTexture** lightmaps)
{
    batch.polygons = polygons;
    batch.count = count;
    CPolygonBatchLayout& layout = batch.layout;
    layout.Build(polygons, count, vertices, lightmaps, maxAtlasSide);
    batch.uploadsSeen.assign(layout.slots.size(), 0);
    // The selection arrays hold one block for each group, and each block has room for all run
    // entries.
    batch.firsts.assign(kBatchGroups * layout.runEntries.size(), 0);
    batch.counts.assign(kBatchGroups * layout.runEntries.size(), 0);
    batch.selectedPolygons.assign(kBatchGroups * layout.runEntries.size(), 0);
    batch.selected.assign(kBatchGroups * layout.runs.size(), 0);
    // This copy follows what the vertex buffer should hold, while the layout's own keeps the atlas
    // coordinates to return to.
    batch.lightmapCoords = layout.lightmapCoords;
    batch.changedFirst = batch.changedEnd = 0;
    if (layout.runs.empty())
        return true;

    // Clears errors left by earlier calls, so that the checks below report only this batch's.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!PlaceCorners(batch, layout))
        return false;
    // Assigning a new vector frees the memory, which clear() would keep. The corners now live in
    // the buffer.
    layout.corners = std::vector<CPolygonBatchLayout::Corner>();

    // The atlas black between and around the lightmaps, as their clamped borders are.
    glGenTextures(1, &batch.atlas);
    glState.BindTextureOnly(1, batch.atlas);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    const std::vector<uint8_t> black(static_cast<size_t>(layout.atlasWidth) * layout.atlasHeight * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, layout.atlasWidth, layout.atlasHeight, 0, kBgra, GL_UNSIGNED_BYTE,
                 black.data());
    glState.ForgetTexture(batch.atlas);
    for (size_t s = 0; s < layout.slots.size(); ++s)
        if (layout.slots[s].x >= 0)
            CopyToAtlas(batch, static_cast<int>(s));
    return glGetError() == GL_NO_ERROR;
}

// Puts the corners into the first arena with enough room at its end: with 1000 places and 900
// used, 100 corners fit and 101 do not. Space left by a released batch is not reused until the
// whole arena is deleted.
bool COpenGLRenderer::PlaceCorners(KeptBatch& batch, const CPolygonBatchLayout& layout)
{
    using Corner = CPolygonBatchLayout::Corner;
    using LightmapCoord = CPolygonBatchLayout::LightmapCoord;
    const int count = static_cast<int>(layout.corners.size());
    size_t a = 0;
    while (a < batchArenas.size() &&
           !(batchArenas[a].buffer != 0 && batchArenas[a].capacity - batchArenas[a].used >= count))
        ++a;
    if (a == batchArenas.size()) {
        // Arenas are known by index, so a deleted one leaves its slot behind, marked by buffer 0,
        // to be filled again here.
        a = 0;
        while (a < batchArenas.size() && batchArenas[a].buffer != 0)
            ++a;
        if (a == batchArenas.size())
            batchArenas.emplace_back();
        BatchArena& arena = batchArenas[a];
        arena.capacity = count > kArenaCorners ? count : kArenaCorners;
        glGenBuffersARB(1, &arena.buffer);
        glState.BindArrayBuffer(arena.buffer);
        glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(arena.capacity) * sizeof(Corner), nullptr,
                        GL_STATIC_DRAW_ARB);
        // Lightmap coordinates get a buffer of their own because they change as polygons move
        // between tiles and the atlas, while the corners stay as uploaded.
        glGenBuffersARB(1, &arena.lightmapBuffer);
        glState.BindArrayBuffer(arena.lightmapBuffer);
        glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(arena.capacity) * sizeof(LightmapCoord),
                        nullptr, GL_DYNAMIC_DRAW_ARB);
        if (glGetError() != GL_NO_ERROR) {
            DeleteArena(arena);
            return false;
        }
    }
    BatchArena& arena = batchArenas[a];
    glState.BindArrayBuffer(arena.buffer);
    glBufferSubDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLintptrARB>(arena.used) * sizeof(Corner),
                       static_cast<GLsizeiptrARB>(count) * sizeof(Corner), layout.corners.data());
    glState.BindArrayBuffer(arena.lightmapBuffer);
    glBufferSubDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLintptrARB>(arena.used) * sizeof(LightmapCoord),
                       static_cast<GLsizeiptrARB>(count) * sizeof(LightmapCoord), layout.lightmapCoords.data());
    batch.arena = static_cast<int>(a);
    batch.base = arena.used;
    arena.used += count;
    ++arena.batches;
    return true;
}

// Notes the upload count even when there are no pixels, so that such a lightmap is not tried again
// until its count changes.
void COpenGLRenderer::CopyToAtlas(KeptBatch& batch, int slot)
{
    const CPolygonBatchLayout::Slot& place = batch.layout.slots[static_cast<size_t>(slot)];
    const CTexture& lightmap = *place.lightmap;
    batch.uploadsSeen[static_cast<size_t>(slot)] = lightmap.dynamicUploads;
    if (!lightmap.pixels)
        return;
    glState.BindTextureOnly(1, batch.atlas);
    glTexSubImage2D(GL_TEXTURE_2D, 0, place.x, place.y, lightmap.width, lightmap.height, kBgra, GL_UNSIGNED_BYTE,
                    lightmap.pixels);
}

// Clears the arena index and the atlas name as it goes, so releasing twice is harmless. That
// happens to batches that failed in MakeBatch, which stay in keptBatches.
void COpenGLRenderer::ReleaseBatch(KeptBatch& batch)
{
    if (batch.arena >= 0) {
        BatchArena& arena = batchArenas[static_cast<size_t>(batch.arena)];
        batch.arena = -1;
        if (--arena.batches == 0)
            DeleteArena(arena);
    }
    if (batch.atlas != 0) {
        glDeleteTextures(1, &batch.atlas);
        // Deleting a bound texture binds 0 behind the cache.
        glState.Forget();
        batch.atlas = 0;
    }
}

// Resetting the arena sets its buffer to 0, which frees the slot for PlaceCorners. The buffer is
// unbound through glState first, so the cache does not go on naming a deleted buffer.
void COpenGLRenderer::DeleteArena(BatchArena& arena)
{
    glState.BindArrayBuffer(0);
    glDeleteBuffersARB(1, &arena.buffer);
    if (arena.lightmapBuffer != 0)
        glDeleteBuffersARB(1, &arena.lightmapBuffer);
    arena = BatchArena();
    // The pointers pointed into it.
    glState.ForgetClientArrays();
}

// Empties slots without removing them, since the keys of the other batches refer to theirs by
// index.
void COpenGLRenderer::SweepBatches()
{
    for (std::unique_ptr<KeptBatch>& kept : keptBatches)
        if (kept && kept->owner.expired()) {
            ReleaseBatch(*kept);
            kept.reset();
        }
}

// Keys still holding an old slot and serial do no harm: serials go on counting, so FindBatch sees
// a mismatch and makes a new batch.
void COpenGLRenderer::ReleaseBatches()
{
    for (std::unique_ptr<KeptBatch>& kept : keptBatches)
        if (kept)
            ReleaseBatch(*kept);
    keptBatches.clear();
    batchArenas.clear();
    batchesMadeSinceSweep = 0;
}

// Returns false, with nothing selected, when the polygon no longer matches what was built or has
// decals. The index i counts from the start of the whole list. Each corner has one lightmap
// coordinate in the buffer, so between two draws a polygon can be selected for only one tile or
// the atlas.
bool COpenGLRenderer::SelectForBatch(const PolygonCall& call, KeptBatch& batch, int i, const CPolygon& polygon,
                                     const CLightTile* tile)
{
    const CPolygonBatchLayout::Entry& entry = batch.layout.entries[static_cast<size_t>(i)];
    if (entry.run < 0 || polygon.lightmapIndex < 0 || !polygon.enabled || polygon.texture != entry.texture || HasDecals(polygon, call.decalSets))
        return false;
    CTexture* stored = call.lightmaps[polygon.lightmapIndex];
    if (stored != batch.layout.slots[static_cast<size_t>(entry.slot)].lightmap)
        return false;
    if (tile && !TargetTexture(tile->target).renderTarget)
        return false;
    // Comes before the dynamicUploads comparison below, so that an upload made here is noticed.
    PrepareDynamic(*stored);
    if (!stored->usable || !Prepare(polygon.texture))
        return false;
    // The lightmap coordinates as the polygon drawn on its own sends them: into its tile,
    // or (unlit) into the atlas.
    const LightmapMapping mapping = tile ? TileMapping(*tile) : LightmapMapping();
    for (int k = 0; k < entry.cornerCount; ++k) {
        const int corner = entry.firstCorner + k;
        CPolygonBatchLayout::LightmapCoord wanted = batch.layout.lightmapCoords[static_cast<size_t>(corner)];
        if (tile)
            wanted = {mapping.U(polygon.lightmapCoords[k].u), mapping.V(polygon.lightmapCoords[k].v)};
        CPolygonBatchLayout::LightmapCoord& held = batch.lightmapCoords[static_cast<size_t>(corner)];
        if (held.u == wanted.u && held.v == wanted.v)
            continue;
        held = wanted;
        // The changed corners are kept as one span whose end is excluded, and equal ends mean
        // none. Changes at corners 4 and 20 give 4 to 21, so 17 coordinates are sent, including
        // unchanged ones between.
        if (batch.changedFirst == batch.changedEnd) {
            batch.changedFirst = corner;
            batch.changedEnd = corner + 1;
        } else {
            batch.changedFirst = corner < batch.changedFirst ? corner : batch.changedFirst;
            batch.changedEnd = corner + 1 > batch.changedEnd ? corner + 1 : batch.changedEnd;
        }
    }
    if (!tile && stored->dynamicUploads != batch.uploadsSeen[static_cast<size_t>(entry.slot)])
        CopyToAtlas(batch, entry.slot);
    const int group = tile ? kAtlasGroup + 1 + tile->target : kAtlasGroup;
    const CPolygonBatchLayout::Run& run = batch.layout.runs[static_cast<size_t>(entry.run)];
    int& selected = batch.selected[group * batch.layout.runs.size() + static_cast<size_t>(entry.run)];
    // With 10 run entries in all, group 1, a run starting at entry 4 and 2 polygons already
    // selected, the place is 10 + 4 + 2 = 16.
    const size_t at = group * batch.layout.runEntries.size() + static_cast<size_t>(run.firstEntry + selected++);
    // Positions count from the start of the arena: with base 900, the batch's corner 12 is 912.
    batch.firsts[at] = batch.base + entry.firstCorner;
    batch.counts[at] = entry.cornerCount;
    batch.selectedPolygons[at] = i;
    return true;
}

// Sends the changed lightmap coordinates, then makes one multi-draw for each run and group with a
// selection.
void COpenGLRenderer::DrawBatchRuns(const PolygonCall& call, KeptBatch& batch)
{
    const CPolygonBatchLayout& layout = batch.layout;
    const size_t runCount = layout.runs.size();
    size_t slot = 0;
    while (slot < kBatchGroups * runCount && batch.selected[slot] == 0)
        ++slot;
    // Leaving here also protects the code below, which needs a valid arena and a last drawn
    // polygon.
    if (slot == kBatchGroups * runCount)
        return;
    using Corner = CPolygonBatchLayout::Corner;
    using LightmapCoord = CPolygonBatchLayout::LightmapCoord;
    const BatchArena& arena = batchArenas[static_cast<size_t>(batch.arena)];
    if (batch.changedFirst != batch.changedEnd) {
        glState.BindArrayBuffer(arena.lightmapBuffer);
        glBufferSubDataARB(GL_ARRAY_BUFFER_ARB,
                           static_cast<GLintptrARB>(batch.base + batch.changedFirst) * sizeof(LightmapCoord),
                           static_cast<GLsizeiptrARB>(batch.changedEnd - batch.changedFirst) * sizeof(LightmapCoord),
                           &batch.lightmapCoords[static_cast<size_t>(batch.changedFirst)]);
        batch.changedFirst = batch.changedEnd = 0;
    }
    // The pointers start at the beginning of the arena, so batches in the same arena can share
    // them. Each pointer call takes the buffer bound at that moment, hence the binds in between.
    if (glState.RepointArrays(arena.buffer)) {
        constexpr GLsizei stride = sizeof(Corner);
        glState.BindArrayBuffer(arena.buffer);
        glVertexPointer(3, GL_FLOAT, stride, Offset(offsetof(Corner, position)));
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, Offset(offsetof(Corner, colour)));
        glState.SelectClientUnit(0);
        glTexCoordPointer(2, GL_FLOAT, stride, Offset(offsetof(Corner, texCoord)));
        glState.BindArrayBuffer(arena.lightmapBuffer);
        glState.SelectClientUnit(1);
        glTexCoordPointer(2, GL_FLOAT, sizeof(LightmapCoord), Offset(0));
    }
    glState.EnableClientArray(GL_VERTEX_ARRAY, true);
    glState.EnableClientArray(GL_COLOR_ARRAY, true);
    glState.EnableTexCoordArray(0, true);
    glState.EnableTexCoordArray(1, true);
    int lastPolygon = -1;
    int lastGroup = kAtlasGroup;
    for (size_t run = 0; run < runCount; ++run) {
        const CPolygonBatchLayout::Run& r = layout.runs[run];
        for (int group = 0; group < kBatchGroups; ++group) {
            int& selected = batch.selected[group * runCount + run];
            if (selected == 0)
                continue;
            if (group == kAtlasGroup) {
                BindTextureAndLightmap(*r.texture, batch.atlas, GL_LINEAR);
            } else {
                const CTexture& target = TargetTexture(group - kAtlasGroup - 1);
                BindTextureAndLightmap(*r.texture, target.glTexture,
                                       target.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
            }
            if (call.opaqueUnblended)
                glState.EnableBlend(!r.opaque);
            const size_t first = group * layout.runEntries.size() + static_cast<size_t>(r.firstEntry);
            ++drawCalls;
            glMultiDrawArraysEXT(r.triangles ? GL_TRIANGLES : GL_POLYGON, &batch.firsts[first], &batch.counts[first],
                                 selected);
            // Read before the count is cleared, which makes the batch ready for the next
            // selection.
            lastPolygon = batch.selectedPolygons[first + static_cast<size_t>(selected - 1)];
            lastGroup = group;
            selected = 0;
        }
    }
    // The current values a polygon drawn on its own leaves: its last corner's (its
    // lightmap coordinates into its tile when lit, else its own).
    const CPolygon& polygon = batch.polygons[lastPolygon];
    const int k = polygon.cornerCount - 1;
    const CColor colour = polygon.hasColor ? polygon.GetColor() : call.vertices[polygon.vertexIndices[k]].color;
    // Set explicitly because GL leaves the current colour and texture coordinates undefined after
    // drawing from enabled arrays.
    glColor4ub(colour.r, colour.g, colour.b, polygon.alpha);
    TexCoord(0, polygon.texCoords[k].u, polygon.texCoords[k].v);
    if (lastGroup == kAtlasGroup) {
        TexCoord(1, polygon.lightmapCoords[k].u, polygon.lightmapCoords[k].v);
    } else {
        const LightmapCoord& held =
            batch.lightmapCoords[static_cast<size_t>(layout.entries[static_cast<size_t>(lastPolygon)].firstCorner + k)];
        TexCoord(1, held.u, held.v);
    }
}
