#pragma once

#include <memory>

struct CLightSpot;
struct CLightTile;
class CLightTargets;
class CTexture;

// A spot's square in the render target's texels, cut to its tile, with the coordinates of
// the falloff texture at its left, right, lower and upper edges: where the spot drawn as
// the unit quad into the tile's own viewport would have come out.
struct CSpotQuad {
    float left;
    float right;
    float bottom;
    float top;
    float sLeft;
    float sRight;
    float tBottom;
    float tTop;

    // The square of spot on tile (a copy of stored); false when none of it lies in the tile.
    static bool InTile(const CLightTile& tile, const CTexture& stored, const CLightSpot& spot, CSpotQuad& quad);
    // Its corners (x, y, s, t) counterclockwise from the lower left.
    void Corners(float corners[4][4]) const;
    // The quad filling tile, (s, t) from (0, 0) at its lower left to (1, 1).
    static CSpotQuad Filling(const CLightTile& tile);
};

// The lit lightmaps one framebuffer bind of the light pass draws, all at its end: the
// tiles placed during the bind with the lightmaps they copy, and their spots in the order
// they are drawn. Tiles do not overlap and each spot is cut to its tile, so every tile's
// first spot can be drawn in one go, then every tile's second spot, and so on: each tile
// comes out as drawn on its own. Within a round the spots are grouped by falloff level
// (the textures they are drawn with). The storage is allocated once.
class CLightTileBatch {
public:
    struct Entry {
        const CLightTile* tile;
        CTexture* stored;
        // Copied into its tile already (by the driver).
        bool copied;
    };
    // Spots of one round sharing a falloff level (kOtherLevels: the levels outside the
    // range): spots first to first + count - 1.
    static constexpr int kOtherLevels = -1;
    struct Run {
        int level;
        int first;
        int count;
    };
    struct Spot {
        int entry;
        const CLightSpot* spot;
    };

    CLightTileBatch();

    void Clear();
    // False when the batch holds as many tiles as a target can.
    bool Add(const CLightTile* tile, CTexture* stored);
    int Count() const { return count; }
    const Entry& operator[](int i) const { return entries[i]; }
    void MarkCopied(int i) { entries[i].copied = true; }

    // Orders the spots of the batch's tiles (held by targets): rounds of every tile's next
    // spot, each round by level, levels outside 0 .. levelCount - 1 (at most kMaxLevels)
    // in a run of their own after the others (kOtherLevels).
    static constexpr int kMaxLevels = 16;
    void OrderSpots(const CLightTargets& targets, int levelCount);
    int RunCount() const { return runCount; }
    const Run& RunAt(int i) const { return runs[i]; }
    const Spot& SpotAt(int i) const { return ordered[i]; }
    // The square of SpotAt(i) cut to its tile; false when none of it lies there.
    bool QuadAt(int i, CSpotQuad& quad) const;

    // The falloff textures a run's spots are drawn with: its level's and the next level's
    // (null beyond the last level, both null for kOtherLevels).
    static void RunTextures(const Run& run, CTexture*& first, CTexture*& second);
    // The levels OrderSpots is given: the texture table's lightmap levels.
    static constexpr int kFalloffLevels = 10;

private:
    std::unique_ptr<Entry[]> entries;
    int count = 0;
    // The entries still having spots in the round being ordered.
    std::unique_ptr<int[]> active;
    std::unique_ptr<Spot[]> ordered;
    std::unique_ptr<Run[]> runs;
    int runCount = 0;
};
