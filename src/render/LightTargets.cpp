/*
 * Places lit lightmaps as tiles in a render target and tells the caller whether each one must be
 * drawn. BeginFrame swaps the two banks; then for each polygon BeginSpots, AddSpot and Place run
 * in that order. New spots lie in the current bank past committedSpots, and Place either commits
 * them to a new tile or drops them. SetSize has to come first, as a target of size 0 refuses every
 * tile.
 */
#include "render/LightTargets.h"

#include <algorithm>

#include "texture/TexelSize.h"

#include <cstddef>

namespace {

// Exact float comparison is meant: a tile is reused only for spots with identical values, in the
// same order.
bool SameSpot(const CLightSpot& a, const CLightSpot& b)
{
    return a.u == b.u && a.v == b.v && a.size == b.size && a.colour.r == b.colour.r && a.colour.g == b.colour.g &&
           a.colour.b == b.colour.b && a.level == b.level && a.fraction == b.fraction;
}

}  // namespace

CLightTargets::CLightTargets() : banks(new Bank[2]), index(new Index) {}

int CLightTargets::BucketOf(const CTexture* stored)
{
    // Textures are at least 8 bytes apart; the multiplier spreads their addresses.
    const auto key = static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(stored) >> 3);
    // The shift keeps the product's top 24 bits, which fit an int without a sign; the mask then
    // picks a bucket and needs kBuckets to be a power of two.
    return static_cast<int>((key * 0x9E3779B97F4A7C15ull) >> 40) & (kBuckets - 1);
}

// Clears just the buckets this bank's tiles used, not the whole table. It must run before current
// changes or tileCount is zeroed, or old entries would stay in the index.
void CLightTargets::ClearIndex()
{
    const Bank& bank = banks[current];
    for (int i = 0; i < bank.tileCount; ++i)
        index->last[index->bucket[i]] = 0;
}

void CLightTargets::SetSize(int width_, int height_)
{
    width = width_;
    height = height_;
    targetCount = 1;
    target = 0;
    Reset();
}

void CLightTargets::Reset()
{
    // With one target the remainder is 0, so the target stays the same; with two it alternates.
    target = (target + 1) % targetCount;
    ClearIndex();
    banks[1 - current].tileCount = 0;
    StartFilling();
    previousValid = false;
}

void CLightTargets::BeginFrame()
{
    ClearIndex();
    current = 1 - current;
    StartFilling();
    previousValid = true;
}

void CLightTargets::StartFilling()
{
    banks[current].tileCount = 0;
    spotCount = 0;
    committedSpots = 0;
    shelfY = 0;
    shelfHeight = 0;
    cursorX = 0;
}

void CLightTargets::Forget(const CTexture* stored)
{
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < banks[b].tileCount; ++i) {
            CLightTile& tile = banks[b].tiles[i];
            // The entry stays in place, so tile numbers and the index chains remain valid; it
            // merely stops matching its lightmap.
            if (tile.stored == stored)
                tile.stored = nullptr;
        }
}

void CLightTargets::BeginSpots() { spotCount = committedSpots; }

bool CLightTargets::AddSpot(const CLightSpot& spot)
{
    if (spotCount >= kMaxSpots)
        return false;
    banks[current].spots[spotCount++] = spot;
    return true;
}

bool CLightTargets::Holds(const Bank& bank, const CLightTile& tile, const CTexture* stored, int tileWidth,
                          int tileHeight) const
{
    if (tile.stored != stored || tile.width != tileWidth || tile.height != tileHeight ||
        tile.spotCount != PendingSpotCount())
        return false;
    // The pending spots are in the current bank even when the tile compared belongs to the
    // previous one.
    const CLightSpot* pending = banks[current].spots + committedSpots;
    for (int i = 0; i < tile.spotCount; ++i)
        if (!SameSpot(bank.spots[tile.firstSpot + i], pending[i]))
            return false;
    return true;
}

const CLightTile* CLightTargets::Place(const CTexture* stored, int tileWidth, int tileHeight,
                                       Placement& placement)
{
    Bank& bank = banks[current];
    const int bucket = BucketOf(stored);
    // Links hold tile number plus one, so 0 ends the chain, which runs from the newest tile to the
    // oldest.
    for (int i = index->last[bucket]; i != 0; i = index->before[i - 1]) {
        if (Holds(bank, bank.tiles[i - 1], stored, tileWidth, tileHeight)) {
            spotCount = committedSpots;
            placement = Placement::kReused;
            return &bank.tiles[i - 1];
        }
    }
    placement = Placement::kNone;
    const int pending = PendingSpotCount();
    if (bank.tileCount >= kMaxTiles || tileWidth <= 0 || tileHeight <= 0 || tileWidth > width ||
        tileHeight > height) {
        spotCount = committedSpots;
        return nullptr;
    }
    // Worked out in locals, so a tile that does not fit leaves the shelf as it was and a smaller
    // one may still find room.
    int x = cursorX;
    int y = shelfY;
    int rowHeight = shelfHeight;
    // In a target 2048 wide with the cursor at 2000, a tile of 64 would end at 2064, so it starts
    // a new shelf above the gap.
    if (x + tileWidth > width) {
        y += shelfHeight + kGap;
        rowHeight = 0;
        x = 0;
    }
    if (y + tileHeight > height) {
        spotCount = committedSpots;
        return nullptr;
    }
    const int number = bank.tileCount;
    const Bank& previous = banks[1 - current];
    placement = Placement::kNew;
    // Same place but other contents gives kNew and leaves later tiles eligible to be kept. A
    // different place ends keeping for the rest of the frame, since drawing there may cover texels
    // of later old tiles.
    if (previousValid && number < previous.tileCount && previous.tiles[number].x == x &&
        previous.tiles[number].y == y && previous.tiles[number].width == tileWidth &&
        previous.tiles[number].height == tileHeight) {
        if (Holds(previous, previous.tiles[number], stored, tileWidth, tileHeight))
            placement = Placement::kKept;
    } else {
        previousValid = false;
    }
    index->before[number] = index->last[bucket];
    index->bucket[number] = bucket;
    index->last[bucket] = number + 1;
    CLightTile& tile = bank.tiles[bank.tileCount++];
    tile = CLightTile{stored, target, x, y, tileWidth, tileHeight, committedSpots, pending};
    committedSpots += pending;
    spotCount = committedSpots;
    shelfY = y;
    shelfHeight = tileHeight > rowHeight ? tileHeight : rowHeight;
    cursorX = x + tileWidth + kGap;
    return &tile;
}

void CLightTargets::GrownSize(int width, int height, int needWidth, int needHeight, int& newWidth, int& newHeight)
{
    // A lightmap has at most kMaxTexelDimension texels a side.
    constexpr long long kMaxKeptTexels = 2LL * kMaxTexelDimension * kMaxTexelDimension;
    auto powerOfTwoAtLeast = [](int size) {
        int power = 1;
        while (power < size && power < kMaxTexelDimension)
            power *= 2;
        return power;
    };
    newWidth = powerOfTwoAtLeast(needWidth);
    newHeight = powerOfTwoAtLeast(needHeight);
    // A 2048 x 2048 target needing 3000 x 100 rounds to 4096 x 128, and keeping the larger sides
    // gives 4096 x 2048. The product is taken in long long so that it cannot overflow int.
    if (static_cast<long long>(std::max(newWidth, width)) * std::max(newHeight, height) <= kMaxKeptTexels) {
        newWidth = std::max(newWidth, width);
        newHeight = std::max(newHeight, height);
    } else {
        newWidth = std::max(newWidth, kInitialSize);
        newHeight = std::max(newHeight, kInitialSize);
    }
}
