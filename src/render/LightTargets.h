#pragma once

#include <cstdint>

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

// A lit copy of a stored lightmap in the render target: its lower-left texel and the
// spots drawn over the copy.
struct CLightTile {
    const CTexture* stored;
    int x;
    int y;
    int width;
    int height;
    int firstSpot;
    int spotCount;
};

// Where the lit lightmaps go in the one render target: tiles placed on shelves from the
// lower-left corner, each kept one texel apart from its neighbours (the gap is never
// drawn into, so filtering at a tile's edge never reads another tile). Within one frame a
// polygon drawn again with the same stored lightmap and the same spots (mirror levels)
// gets its tile back instead of a new one. Fixed storage: nothing is allocated.
class CLightTargets {
public:
    static constexpr int kMaxTiles = 512;
    static constexpr int kMaxSpots = 4096;

    // The render target's size in texels; drops every tile.
    void SetSize(int width, int height);
    int Width() const { return width; }
    int Height() const { return height; }

    // Drops every tile (a new frame, or a full target whose tiles were all drawn).
    void Reset();
    // Drops the tiles copied from stored (its texels changed).
    void Forget(const CTexture* stored);
    bool IsEmpty() const { return tileCount == 0; }

    // Starts the spot list of the next tile.
    void BeginSpots();
    // Adds a spot to that list; false when the spot storage is full.
    bool AddSpot(const CLightSpot& spot);
    int PendingSpotCount() const { return spotCount - committedSpots; }

    // The tile holding stored (width x height texels) with exactly the pending spots: an
    // existing one (reused = true) or a newly placed one; null when no place is left.
    // The pending spots are consumed either way.
    const CLightTile* Place(const CTexture* stored, int width, int height, bool& reused);

    const CLightSpot* Spots(const CLightTile& tile) const { return spots + tile.firstSpot; }

private:
    bool SameSpots(const CLightTile& tile) const;

    int width = 0;
    int height = 0;
    // Shelf placement: the current shelf's bottom row and height, the next free column.
    int shelfY = 0;
    int shelfHeight = 0;
    int cursorX = 0;
    CLightTile tiles[kMaxTiles];
    int tileCount = 0;
    CLightSpot spots[kMaxSpots];
    int spotCount = 0;
    int committedSpots = 0;
};
