#pragma once

class CDecalSet;
class CLightList;
class CLightTargets;
class CLightTileBatch;
class CObjectFrame;
class CPolygon;
class CTexture;
class CVertex;
struct CLightTile;

// What the light pass's placement asks of the renderer it places tiles for.
class CLightTileHost {
public:
    // Whether the camera the polygons are drawn with lies in front of polygon.
    virtual bool FacesCamera(const CPolygon& polygon) = 0;
    // Uploads stored when its pixels changed.
    virtual void PrepareDynamic(CTexture& stored) = 0;
    // Makes the targets hold a width x height lightmap (they may keep their size).
    virtual void ResizeLightTarget(int width, int height) = 0;
    // Drops every tile; the next filling begins (in the other target where there are two).
    virtual void StartNextFilling() = 0;
    // Called before the first new tile of a framebuffer bind is listed.
    virtual void BeginLightTiles() = 0;

protected:
    ~CLightTileHost() = default;
};

// One call's polygons for the light pass: those of a DrawPolygons or PrepareLights call.
struct CLightTileCall {
    const CPolygon* polygons;
    int count;
    const CVertex* vertices;
    CTexture** lightmaps;
    const CDecalSet* decalSets;
    bool ordinaryPass;
    const CLightList* lights;
    const CObjectFrame* lightFrame;
};

// Polygons one PlaceLightTiles call handles at most.
constexpr int kLightTilePolygons = 512;

// The light pass of polygons first to call.count - 1, up to kLightTilePolygons of them:
// each facing polygon with a lightmap and lights in range gets a tile of targets
// (tiles[i - first], null for none) holding its stored lightmap with the spots, listed in
// batch to be drawn unless this frame already has the same tile or the previous frame left
// it in place. A portal surface in an ordinary pass needs one only for its decals. Returns
// the polygon after the last one handled, earlier than call.count when the target is full.
// A polygon without room starts the next filling when *holding is false (what the target
// holds was drawn with); otherwise it ends the call, and with full given sets *full.
// *holding turns true once a polygon has a tile.
int PlaceLightTiles(CLightTileHost& host, CLightTargets& targets, CLightTileBatch& batch, const CLightTileCall& call,
                    int first, bool& holding, const CLightTile** tiles, bool* full);
