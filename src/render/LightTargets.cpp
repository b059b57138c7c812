#include "render/LightTargets.h"

namespace {

// Texels left free between neighbouring tiles.
constexpr int kGap = 1;

bool SameSpot(const CLightSpot& a, const CLightSpot& b)
{
    return a.u == b.u && a.v == b.v && a.size == b.size && a.colour.r == b.colour.r && a.colour.g == b.colour.g &&
           a.colour.b == b.colour.b && a.level == b.level && a.fraction == b.fraction;
}

}  // namespace

void CLightTargets::SetSize(int width_, int height_)
{
    width = width_;
    height = height_;
    Reset();
}

void CLightTargets::Reset()
{
    tileCount = 0;
    spotCount = 0;
    committedSpots = 0;
    shelfY = 0;
    shelfHeight = 0;
    cursorX = 0;
}

void CLightTargets::Forget(const CTexture* stored)
{
    for (int i = 0; i < tileCount; ++i)
        if (tiles[i].stored == stored)
            tiles[i].stored = nullptr;
}

void CLightTargets::BeginSpots() { spotCount = committedSpots; }

bool CLightTargets::AddSpot(const CLightSpot& spot)
{
    if (spotCount >= kMaxSpots)
        return false;
    spots[spotCount++] = spot;
    return true;
}

bool CLightTargets::SameSpots(const CLightTile& tile) const
{
    if (tile.spotCount != PendingSpotCount())
        return false;
    for (int i = 0; i < tile.spotCount; ++i)
        if (!SameSpot(spots[tile.firstSpot + i], spots[committedSpots + i]))
            return false;
    return true;
}

const CLightTile* CLightTargets::Place(const CTexture* stored, int tileWidth, int tileHeight, bool& reused)
{
    reused = false;
    for (int i = 0; i < tileCount; ++i) {
        const CLightTile& tile = tiles[i];
        if (tile.stored == stored && tile.width == tileWidth && tile.height == tileHeight && SameSpots(tile)) {
            spotCount = committedSpots;
            reused = true;
            return &tile;
        }
    }
    const int pending = PendingSpotCount();
    spotCount = committedSpots;
    if (tileCount >= kMaxTiles || tileWidth <= 0 || tileHeight <= 0 || tileWidth > width || tileHeight > height)
        return nullptr;
    if (cursorX + tileWidth > width) {
        shelfY += shelfHeight + kGap;
        shelfHeight = 0;
        cursorX = 0;
    }
    if (shelfY + tileHeight > height)
        return nullptr;
    CLightTile& tile = tiles[tileCount++];
    tile = CLightTile{stored, cursorX, shelfY, tileWidth, tileHeight, committedSpots, pending};
    committedSpots += pending;
    spotCount = committedSpots;
    cursorX += tileWidth + kGap;
    if (tileHeight > shelfHeight)
        shelfHeight = tileHeight;
    return &tile;
}
