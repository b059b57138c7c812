#include "render/LightTilePlacement.h"

#include "decal/DecalSet.h"
#include "geometry/LightList.h"
#include "geometry/Polygon.h"
#include "render/LightSpots.h"
#include "render/LightTargets.h"
#include "render/LightTileBatch.h"
#include "texture/Texture.h"

namespace {

bool HasDecals(const CPolygon& polygon, const CDecalSet* decalSets)
{
    return decalSets && polygon.decalSetIndex >= 0 && !decalSets[polygon.decalSetIndex].IsEmpty();
}

}  // namespace

int PlaceLightTiles(CLightTileHost& host, CLightTargets& targets, CLightTileBatch& batch, const CLightTileCall& call,
                    int first, bool& holding, const CLightTile** tiles, bool* full)
{
    const CVertex* vertices = call.vertices;
    int i = first;
    for (; i < call.count && i - first < kLightTilePolygons; ++i) {
        const CPolygon& polygon = call.polygons[i];
        const CLightTile*& tile = tiles[i - first];
        tile = nullptr;
        CTexture* stored = polygon.lightmapIndex >= 0 ? call.lightmaps[polygon.lightmapIndex] : nullptr;
        if (!stored || !polygon.enabled || polygon.cornerCount <= 0 || !polygon.vertexIndices ||
            (call.ordinaryPass && polygon.portalSurface && !HasDecals(polygon, call.decalSets)) ||
            !host.FacesCamera(polygon))
            continue;
        host.PrepareDynamic(*stored);
        const ELightSpots spots = CollectLightSpots(targets, polygon, vertices, *stored, *call.lights, call.lightFrame);
        if (spots == ELightSpots::kNone)
            continue;
        CLightTargets::Placement placement = CLightTargets::Placement::kNone;
        if (spots == ELightSpots::kSome)
            tile = targets.Place(stored, stored->width, stored->height, placement);
        if (!tile && holding) {
            // Full: what is in the target waits for its polygons to be drawn; the next
            // batch starts from an empty target.
            if (full)
                *full = true;
            break;
        }
        if (!tile) {
            // Nothing of this bind is in the target yet, and what earlier binds put there
            // is drawn with: start from an empty target (the other one), large enough for
            // this lightmap.
            if (stored->width > targets.Width() || stored->height > targets.Height())
                host.ResizeLightTarget(stored->width, stored->height);
            host.StartNextFilling();
            if (CollectLightSpots(targets, polygon, vertices, *stored, *call.lights, call.lightFrame) ==
                ELightSpots::kSome)
                tile = targets.Place(stored, stored->width, stored->height, placement);
            if (!tile)
                continue;
        }
        holding = true;
        if (placement != CLightTargets::Placement::kNew)
            continue;
        host.BeginLightTiles();
        batch.Add(tile, stored);
    }
    return i;
}
