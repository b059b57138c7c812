/*
 * Turns light spots on tiles into a flat draw list of quads. Add fills entries, OrderSpots builds
 * ordered and runs from them, and QuadAt computes a quad only when asked, through the entry index
 * and spot pointer kept in ordered. Tiles, textures and spots are held by pointer, so they must
 * stay in place until drawing is done. A tile added after OrderSpots has no spots in the list
 * until it is called again.
 */
#include "render/LightTileBatch.h"

#include <algorithm>

#include "render/LightTargets.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

bool CSpotQuad::InTile(const CLightTile& tile, const CTexture& stored, const CLightSpot& spot, CSpotQuad& quad)
{
    // The spot's centre and half side in texels of the tile; the falloff texture's s runs
    // from right to left, its t from bottom to top.
    const float tileWidth = static_cast<float>(tile.width);
    const float tileHeight = static_cast<float>(tile.height);
    const float half = spot.size * stored.heightF;
    const float centreX = spot.u * tileWidth;
    const float centreY = spot.v * tileHeight;
    const float left = centreX - half;
    const float right = centreX + half;
    const float bottom = centreY - half;
    const float top = centreY + half;
    // The negated comparisons make a NaN size or centre end here too; quad is not written on
    // either false return.
    if (!(right > left && top > bottom))
        return false;
    const float cutLeft = std::max(left, 0.0f);
    const float cutRight = std::min(right, tileWidth);
    const float cutBottom = std::max(bottom, 0.0f);
    const float cutTop = std::min(top, tileHeight);
    if (!(cutRight > cutLeft && cutTop > cutBottom))
        return false;
    const float x = static_cast<float>(tile.x);
    const float y = static_cast<float>(tile.y);
    quad.left = x + cutLeft;
    quad.right = x + cutRight;
    quad.bottom = y + cutBottom;
    quad.top = y + cutTop;
    // The divisor is the uncut side, so cutting trims the texture instead of squeezing it. With
    // tile width 16, centreX 2 and half 4, left is -2 and right 6; the cut runs from 0 to 6,
    // giving sLeft 6 / 8 = 0.75 and sRight 0.
    quad.sLeft = (right - cutLeft) / (right - left);
    quad.sRight = (right - cutRight) / (right - left);
    quad.tBottom = (cutBottom - bottom) / (top - bottom);
    quad.tTop = (cutTop - bottom) / (top - bottom);
    return true;
}

void CSpotQuad::Corners(float corners[4][4]) const
{
    const float values[4][4] = {
        {left, bottom, sLeft, tBottom}, {right, bottom, sRight, tBottom}, {right, top, sRight, tTop}, {left, top, sLeft, tTop}};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            corners[i][k] = values[i][k];
}

CSpotQuad CSpotQuad::Filling(const CLightTile& tile)
{
    // Here s rises from left to right, the reverse of InTile's quads.
    return CSpotQuad{static_cast<float>(tile.x),
                     static_cast<float>(tile.x + tile.width),
                     static_cast<float>(tile.y),
                     static_cast<float>(tile.y + tile.height),
                     0.0f,
                     1.0f,
                     0.0f,
                     1.0f};
}

bool CLightTileBatch::QuadAt(int i, CSpotQuad& quad) const
{
    const Entry& entry = entries[ordered[i].entry];
    return CSpotQuad::InTile(*entry.tile, *entry.stored, *ordered[i].spot, quad);
}

// runs needs no more room than ordered, since each run holds at least one spot.
CLightTileBatch::CLightTileBatch()
    : entries(new Entry[CLightTargets::kMaxTiles]),
      active(new int[CLightTargets::kMaxTiles]),
      ordered(new Spot[CLightTargets::kMaxSpots]),
      runs(new Run[CLightTargets::kMaxSpots])
{
}

void CLightTileBatch::Clear()
{
    count = 0;
    runCount = 0;
}

bool CLightTileBatch::Add(const CLightTile* tile, CTexture* stored)
{
    if (count >= CLightTargets::kMaxTiles)
        return false;
    entries[count++] = Entry{tile, stored, false};
    return true;
}

void CLightTileBatch::RunTextures(const Run& run, CTexture*& first, CTexture*& second)
{
    const bool levelled = run.level != kOtherLevels;
    first = levelled ? g_textureTable.GetLightmapLevel(run.level) : nullptr;
    second = levelled && run.level + 1 < kFalloffLevels ? g_textureTable.GetLightmapLevel(run.level + 1) : nullptr;
}

void CLightTileBatch::OrderSpots(const CLightTargets& targets, int levelCount)
{
    // Keeps bucket indices within starts, which is sized for kMaxLevels.
    levelCount = std::clamp(levelCount, 0, kMaxLevels);
    // Bucket levelCount holds the levels outside the range.
    auto bucketOf = [levelCount](int level) {
        return level >= 0 && level < levelCount ? level : levelCount;
    };
    runCount = 0;
    int activeCount = 0;
    for (int i = 0; i < count; ++i)
        if (entries[i].tile->spotCount > 0)
            active[activeCount++] = i;
    int placed = 0;
    // A round is placed whole or not at all: once one would pass kMaxSpots, it and all later
    // rounds are left out.
    for (int round = 0; activeCount > 0 && placed + activeCount <= CLightTargets::kMaxSpots; ++round) {
        int starts[kMaxLevels + 2] = {};
        for (int a = 0; a < activeCount; ++a) {
            const CLightTile& tile = *entries[active[a]].tile;
            ++starts[bucketOf(targets.Spots(tile)[round].level) + 1];
        }
        // Turns counts into start offsets: starts[b] is already summed while starts[b + 1] is
        // still bucket b's count. Counts 2, 0, 1 for levels 0 to 2 give runs at placed + 0 and
        // placed + 2, with no run for the empty level.
        for (int b = 0; b <= levelCount; ++b) {
            if (starts[b + 1] > 0)
                runs[runCount++] = Run{b < levelCount ? b : kOtherLevels, placed + starts[b], starts[b + 1]};
            starts[b + 1] += starts[b];
        }
        int kept = 0;
        for (int a = 0; a < activeCount; ++a) {
            const int entry = active[a];
            const CLightTile& tile = *entries[entry].tile;
            const CLightSpot& spot = targets.Spots(tile)[round];
            ordered[placed + starts[bucketOf(spot.level)]++] = Spot{entry, &spot};
            // kept never passes a, so active can be compacted in place and the tiles keep their
            // order.
            if (tile.spotCount > round + 1)
                active[kept++] = entry;
        }
        placed += activeCount;
        activeCount = kept;
    }
}
