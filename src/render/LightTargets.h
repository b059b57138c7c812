#pragma once

#include <cstdint>
#include <memory>

#include "math/Color.h"

class CTexture;

// One light's spot in a lit lightmap, as the light pass draws it: centre (u, v) in the
// lightmap's coordinates, half side in units of the lightmap's height, colour, falloff
// level and the fraction (0 to 255) toward the next level.
struct CLightSpot {
    float u;
    float v;
    float size;
    CColor colour;
    int level;
    uint8_t fraction;
};

// A lit copy of a stored lightmap in a render target: the target (0 or 1), its lower-left
// texel and the spots drawn over the copy.
struct CLightTile {
    const CTexture* stored;
    int target;
    int x;
    int y;
    int width;
    int height;
    int firstSpot;
    int spotCount;
};

// Where the lit lightmaps go in the render targets: tiles placed on shelves from the
// lower-left corner of one target, each kept one texel apart from its neighbours (the gap is never
// drawn into, so filtering at a tile's edge never reads another tile). Within one frame a
// polygon drawn again with the same stored lightmap and the same spots (mirror levels)
// gets its tile back instead of a new one.
//
// Every frame places its tiles afresh from the corner, in the order the polygons are
// drawn, so where a tile lies (and with it how its texels are sampled) depends only on
// the frame itself. A tile placed where the previous frame's tile of the same number
// lay, with the same stored lightmap and spots, already holds its texels: it is not
// drawn again, as long as every tile before it in the frame lies where its predecessor
// did and the stored lightmap was not uploaded since. The storage is allocated once, at
// construction; a tile of this frame is found again through an index by stored lightmap.
//
// With two targets (of the same size) a frame whose tiles need more than one filling
// fills them in turn: a filling begun once the previous one's tiles are drawn with goes
// into the other target, never into the one those draws sample. A frame begins in the
// target the previous one ended in, whose tiles it may keep.
class CLightTargets {
public:
    // Room for the lit lightmaps of a large map's frame: a 64 x 64 grid of cells lit by
    // two lights needs about 8,400.
    static constexpr int kMaxTiles = 16384;
    static constexpr int kMaxSpots = 4 * kMaxTiles;
    // Texels left free between neighbouring tiles.
    static constexpr int kGap = 1;
    static constexpr int kMaxTargets = 2;

    CLightTargets();

    // Room for the lit lightmaps of a frame's polygons side by side: the render target's
    // first size on each side.
    static constexpr int kInitialSize = 2048;
    // The size the render target takes to hold a lightmap of needWidth x needHeight texels
    // when it has width x height: a power of two on each side that holds the lightmap,
    // keeping the sides it had as long as that stays within 2 x 4096 x 4096 texels, sized
    // for the lightmap alone (and at least kInitialSize a side) beyond.
    static void GrownSize(int width, int height, int needWidth, int needHeight, int& newWidth, int& newHeight);

    // The render targets' size in texels; drops every tile; one target, the first.
    void SetSize(int width, int height);
    // A second target of the same size to move to at Reset.
    void AddSecondTarget() { targetCount = kMaxTargets; }
    int TargetCount() const { return targetCount; }
    // The target this filling places its tiles in.
    int Target() const { return target; }
    int Width() const { return width; }
    int Height() const { return height; }

    // What Place found.
    enum class Placement {
        kNone,    // no room left
        kNew,     // a new tile, to be drawn
        kReused,  // a tile of this frame with the same texels
        kKept,    // a new tile already holding its texels from the previous frame
    };

    // Drops every tile, also the previous frame's (a full target whose tiles were all
    // drawn with, or a new target), and moves to the next target.
    void Reset();
    // A new frame: this frame's tiles become the previous frame's.
    void BeginFrame();
    // Drops the tiles copied from stored, this frame's and the previous one's (its texels
    // changed).
    void Forget(const CTexture* stored);
    bool IsEmpty() const { return banks[current].tileCount == 0; }

    // Starts the spot list of the next tile.
    void BeginSpots();
    // Adds a spot to that list; false when the spot storage is full.
    bool AddSpot(const CLightSpot& spot);
    int PendingSpotCount() const { return spotCount - committedSpots; }

    // The tile holding stored (width x height texels) with exactly the pending spots, and
    // how it was found; null (kNone) when no place is left. The pending spots are
    // consumed either way.
    const CLightTile* Place(const CTexture* stored, int width, int height, Placement& placement);

    const CLightSpot* Spots(const CLightTile& tile) const { return banks[current].spots + tile.firstSpot; }

private:
    // The tiles of one frame with their spots.
    struct Bank {
        CLightTile tiles[kMaxTiles];
        int tileCount = 0;
        CLightSpot spots[kMaxSpots];
    };
    // Buckets of the index of this frame's tiles by stored lightmap (a power of two).
    static constexpr int kBuckets = 2 * kMaxTiles;
    // The index: per bucket the last tile placed in it plus one (0: none), per tile the
    // tile placed in its bucket before it plus one, and its bucket.
    struct Index {
        int last[kBuckets] = {};
        int before[kMaxTiles] = {};
        int bucket[kMaxTiles] = {};
    };

    static int BucketOf(const CTexture* stored);
    // Empties the index of this frame's tiles.
    void ClearIndex();
    // This frame's bank emptied, placement from the corner.
    void StartFilling();
    // Whether tile of bank holds stored (width x height) with the pending spots.
    bool Holds(const Bank& bank, const CLightTile& tile, const CTexture* stored, int tileWidth,
               int tileHeight) const;

    int width = 0;
    int height = 0;
    int targetCount = 1;
    int target = 0;
    // Shelf placement: the current shelf's bottom row and height, the next free column.
    int shelfY = 0;
    int shelfHeight = 0;
    int cursorX = 0;
    // This frame's bank and the previous frame's.
    std::unique_ptr<Bank[]> banks;
    std::unique_ptr<Index> index;
    int current = 0;
    // The previous frame's tiles are of no use from the first tile of this frame placed
    // elsewhere on (or once the target was emptied during the frame).
    bool previousValid = false;
    int spotCount = 0;
    int committedSpots = 0;
};
