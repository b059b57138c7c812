/*
 * Sorts polygons into runs that can each be drawn with one state, and writes their corners and
 * atlas coordinates in run order. Build gives each eligible polygon a slot for its lightmap, packs
 * the slots, counts and places the polygons of each run, then emits corners. The order matters:
 * runs pass over polygons whose lightmap found no place, and AddCorners divides by the finished
 * atlas size. The results refer to each other by index and hold until the next Build.
 */
#include "render/PolygonBatchLayout.h"

#include <algorithm>
#include <cmath>

#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "render/PolygonColours.h"
#include "render/RendererCodes.h"
#include "texture/Texture.h"

namespace {

// Texels kept free between two lightmaps of the atlas.
constexpr int kGap = 1;

// Written as two positive tests so that a NaN coordinate fails and counts as out of range.
bool InUnitRange(float value) { return value >= 0.0f && value <= 1.0f; }

}  // namespace

// The vertices and lightmaps must reach as far as the polygons' indices do. Slots and runs keep
// plain pointers to the textures, so these must outlive any use of the layout.
void CPolygonBatchLayout::Build(const CPolygon* polygons, int count, const CVertex* vertices,
                                CTexture* const* lightmaps, int maxAtlasSide)
{
    corners.clear();
    lightmapCoords.clear();
    entries.assign(count > 0 ? static_cast<size_t>(count) : 0, Entry());
    runs.clear();
    runEntries.clear();
    slots.clear();
    atlasWidth = atlasHeight = 0;
    if (!polygons || !vertices || !lightmaps)
        return;
    for (int i = 0; i < count; ++i) {
        const CPolygon& polygon = polygons[i];
        CTexture* lightmap = polygon.lightmapIndex >= 0 ? lightmaps[polygon.lightmapIndex] : nullptr;
        if (Eligible(polygon, lightmap))
            entries[i].slot = SlotOf(lightmap);
    }
    PackAtlas(maxAtlasSide);

    // Runs in the order their first polygon comes, each polygon after the earlier ones of
    // its run.
    std::vector<int> runOf(entries.size(), -1);
    for (int i = 0; i < count; ++i) {
        Entry& entry = entries[i];
        // A negative x marks a lightmap that PackAtlas could not place; its polygons join no run.
        if (entry.slot < 0 || slots[entry.slot].x < 0)
            continue;
        const CPolygon& polygon = polygons[i];
        const bool opaque = PolygonColours::FinalAlpha(polygon, PolygonColours::kOpaque) == PolygonColours::kOpaque &&
                            polygon.texture->format != kFormatAlpha;
        const bool triangles = polygon.cornerCount == 3;
        int run = 0;
        const int runCount = static_cast<int>(runs.size());
        while (run < runCount && !(runs[run].texture == polygon.texture && runs[run].opaque == opaque &&
                                   runs[run].triangles == triangles))
            ++run;
        if (run == runCount)
            runs.push_back(Run{polygon.texture, opaque, triangles, 0, 0});
        ++runs[run].polygonCount;
        runOf[i] = run;
    }
    // A counting sort: the counts become start offsets, then restart at zero to serve as write
    // positions, and end at the same counts again. Counts of 3, 2 and 4 give firstEntry 0, 3 and
    // 5, with 9 entries in all.
    int first = 0;
    for (Run& run : runs) {
        run.firstEntry = first;
        first += run.polygonCount;
        run.polygonCount = 0;
    }
    runEntries.assign(static_cast<size_t>(first), 0);
    for (int i = 0; i < count; ++i)
        if (runOf[i] >= 0) {
            Run& run = runs[runOf[i]];
            runEntries[run.firstEntry + run.polygonCount++] = i;
        }
    // Corners are added run by run, not in polygon order, so the corners of a run lie in one
    // unbroken stretch of the array.
    for (const Run& run : runs)
        for (int k = 0; k < run.polygonCount; ++k) {
            const int i = runEntries[run.firstEntry + k];
            entries[i].run = static_cast<int>(&run - runs.data());
            entries[i].texture = polygons[i].texture;
            AddCorners(polygons[i], vertices, entries[i]);
        }
    // Entries whose lightmap did not fit still hold a slot here. Clearing it means that an entry
    // has a slot exactly when it has a run.
    for (Entry& entry : entries)
        if (entry.run < 0)
            entry.slot = -1;
}

bool CPolygonBatchLayout::Eligible(const CPolygon& polygon, const CTexture* lightmap) const
{
    // The coordinate array must be known to exist before the loop below reads it. Refusing empty
    // lightmaps also keeps the atlas sides above zero for the divisions in AddCorners.
    if (polygon.cornerCount < 3 || !polygon.vertexIndices || polygon.portalSurface || !polygon.texture ||
        !polygon.texCoords || !polygon.lightmapCoords || !lightmap || !lightmap->dynamic || !lightmap->pixels ||
        lightmap->width <= 0 || lightmap->height <= 0)
        return false;
    for (int k = 0; k < polygon.cornerCount; ++k)
        if (!InUnitRange(polygon.lightmapCoords[k].u) || !InUnitRange(polygon.lightmapCoords[k].v))
            return false;
    return true;
}

// Polygons that share a lightmap share its slot, so it is packed once. The position stays
// provisional until PackAtlas sets it.
int CPolygonBatchLayout::SlotOf(CTexture* lightmap)
{
    for (size_t s = 0; s < slots.size(); ++s)
        if (slots[s].lightmap == lightmap)
            return static_cast<int>(s);
    slots.push_back(Slot{lightmap, 0, 0});
    return static_cast<int>(slots.size()) - 1;
}

void CPolygonBatchLayout::PackAtlas(int maxAtlasSide)
{
    if (slots.empty())
        return;
    // Shelves as wide as a square of the lightmaps' area (at least the widest), the
    // tallest lightmaps first.
    long long area = 0;
    int widest = 0;
    for (const Slot& slot : slots) {
        area += static_cast<long long>(slot.lightmap->width + kGap) * (slot.lightmap->height + kGap);
        widest = std::max(widest, slot.lightmap->width);
    }
    // Four 16 x 16 lightmaps take 4 * 17 * 17 = 1156 texels with their gaps, so side is 34. Two
    // fit on a shelf, at x 0 and 17, the next shelf starts at 17, and the atlas ends up 33 x 33.
    const int side = std::min(maxAtlasSide, std::max(widest, static_cast<int>(std::ceil(std::sqrt(double(area))))));
    std::vector<int> order(slots.size());
    for (size_t s = 0; s < order.size(); ++s)
        order[s] = static_cast<int>(s);
    // With heights descending, the first lightmap placed on a shelf sets its height. Equal heights
    // keep their slot order, so the same input packs the same way.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return slots[a].lightmap->height > slots[b].lightmap->height; });
    int x = 0;
    int shelf = 0;
    int shelfHeight = 0;
    for (int s : order) {
        Slot& slot = slots[s];
        const int width = slot.lightmap->width;
        const int height = slot.lightmap->height;
        if (x > 0 && x + width > side) {
            shelf += shelfHeight + kGap;
            x = 0;
            shelfHeight = 0;
        }
        // Only this lightmap is given up: the loop goes on, as a later one that is lower or
        // narrower may still fit.
        if (width > side || shelf + height > maxAtlasSide) {
            slot.x = -1;
            continue;
        }
        slot.x = x;
        slot.y = shelf;
        x += width + kGap;
        shelfHeight = std::max(shelfHeight, height);
        atlasWidth = std::max(atlasWidth, slot.x + width);
        atlasHeight = std::max(atlasHeight, slot.y + height);
    }
}

void CPolygonBatchLayout::AddCorners(const CPolygon& polygon, const CVertex* vertices, Entry& entry)
{
    const Slot& slot = slots[entry.slot];
    // As a light tile maps a polygon's lightmap coordinates into the render target.
    const float scaleU = static_cast<float>(slot.lightmap->width) / static_cast<float>(atlasWidth);
    const float scaleV = static_cast<float>(slot.lightmap->height) / static_cast<float>(atlasHeight);
    // A lightmap 16 wide at x 17 in an atlas 33 wide has scale 16/33 and offset 17/33, so u from 0
    // to 1 becomes 17/33 to 1.
    const float offsetU = static_cast<float>(slot.x) / static_cast<float>(atlasWidth);
    const float offsetV = static_cast<float>(slot.y) / static_cast<float>(atlasHeight);
    const uint8_t alpha = static_cast<uint8_t>(PolygonColours::FinalAlpha(polygon, PolygonColours::kOpaque));
    // Taken before the corners are pushed. The same index serves lightmapCoords, which grows by
    // one with each corner.
    entry.firstCorner = static_cast<int>(corners.size());
    entry.cornerCount = polygon.cornerCount;
    for (int k = 0; k < polygon.cornerCount; ++k) {
        const CVertex& vertex = vertices[polygon.vertexIndices[k]];
        // A polygon's own colour replaces that of its vertices; alpha comes from the polygon in
        // both cases.
        const CColor colour = polygon.hasColor ? polygon.GetColor() : vertex.color;
        Corner corner;
        corner.position[0] = vertex.position.x;
        corner.position[1] = vertex.position.y;
        corner.position[2] = vertex.position.z;
        corner.colour[0] = colour.r;
        corner.colour[1] = colour.g;
        corner.colour[2] = colour.b;
        corner.colour[3] = alpha;
        corner.texCoord[0] = polygon.texCoords[k].u;
        corner.texCoord[1] = polygon.texCoords[k].v;
        corners.push_back(corner);
        lightmapCoords.push_back(
            {polygon.lightmapCoords[k].u * scaleU + offsetU, polygon.lightmapCoords[k].v * scaleV + offsetV});
    }
}
