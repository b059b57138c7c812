#pragma once

#include <cstdint>
#include <vector>

class CPolygon;
class CTexture;
class CVertex;

// The polygons of a set drawn again and again (a sector's) laid out for vertex arrays:
// their corners in one array, in runs of polygons that share texture, opacity and
// primitive (in their order within a run), and their stored lightmaps packed into one
// atlas, each a texel apart from the others so that filtering at a lightmap's edge reads
// black there, as a lightmap clamped on its own reads its black border. A polygon a run
// cannot draw exactly as it is drawn on its own is left out (no run): fewer than three
// corners, no texture, no lightmap with texels, lightmap coordinates outside 0 .. 1 (the
// clamp would differ), a portal surface, or a lightmap that does not fit the atlas.
class CPolygonBatchLayout {
public:
    // One corner as the arrays hold it: the colour of the polygon or of the vertex with
    // the polygon's alpha, the texture coordinates. Its lightmap coordinates (in the atlas)
    // are in lightmapCoords, apart, as they change while the polygon is lit from a tile.
    struct Corner {
        float position[3];
        uint8_t colour[4];
        float texCoord[2];
    };
    struct LightmapCoord {
        float u;
        float v;
    };
    struct Run {
        const CTexture* texture;
        bool opaque;      // alpha 255 and a colour texture: drawn unblended under source-over
        bool triangles;   // three corners each (GL_TRIANGLES), else GL_POLYGON
        int firstEntry;   // into runEntries
        int polygonCount;
    };
    // Where a polygon's stored lightmap lies in the atlas (its first texel).
    struct Slot {
        CTexture* lightmap;
        int x;
        int y;
    };
    struct Entry {
        int run = -1;     // -1: left out
        int firstCorner = 0;
        int cornerCount = 0;
        int slot = -1;
        const CTexture* texture = nullptr;
    };

    // Lays out count polygons whose stored lightmaps are lightmaps[lightmapIndex], in an
    // atlas at most maxAtlasSide texels wide and high.
    void Build(const CPolygon* polygons, int count, const CVertex* vertices, CTexture* const* lightmaps,
               int maxAtlasSide);

    std::vector<Corner> corners;
    std::vector<LightmapCoord> lightmapCoords;   // one a corner
    std::vector<Entry> entries;     // one a polygon
    std::vector<Run> runs;
    std::vector<int> runEntries;    // the polygons of each run, run after run
    std::vector<Slot> slots;
    int atlasWidth = 0;
    int atlasHeight = 0;

private:
    // Packs the lightmaps of slots on shelves; slots that do not fit get x = -1.
    void PackAtlas(int maxAtlasSide);
    bool Eligible(const CPolygon& polygon, const CTexture* lightmap) const;
    int SlotOf(CTexture* lightmap);
    void AddCorners(const CPolygon& polygon, const CVertex* vertices, Entry& entry);
};
