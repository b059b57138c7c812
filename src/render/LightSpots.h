#pragma once

class CLightList;
class CRenderer;
struct CLightSpot;
class CLightTargets;
class CObjectFrame;
class CPolygon;
class CTexture;
class CVertex;

// Whether a polygon's lights gave spots (kFull: the spot storage ran out).
enum class ELightSpots { kNone, kSome, kFull };

// The spots the enabled point lights in range draw on polygon's lit lightmap (a copy of
// stored), made the pending spot list of targets. Light positions are world positions, or
// taken into lightFrame's coordinates when it is given (polygons of a moving object).
ELightSpots CollectLightSpots(CLightTargets& targets, const CPolygon& polygon, const CVertex* vertices,
                              const CTexture& stored, const CLightList& lights, const CObjectFrame* lightFrame);

// A lit lightmap through renderer, into the viewport of its tile with a square 90-degree
// projection: the stored lightmap filling the viewport, then each spot's falloff disc added
// over it. The model-view matrix is replaced; blending is left source-over.
void DrawLitLightmap(CRenderer& renderer, CTexture& stored, const CLightSpot* spots, int spotCount);
