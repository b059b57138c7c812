#pragma once

class CLightList;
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

// True when some light of lights can give a spot (an enabled point light of positive
// intensity): without one CollectLightSpots gives none to any polygon.
bool CanGiveLightSpots(const CLightList& lights);
