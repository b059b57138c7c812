#pragma once

#include <cstdint>
#include <vector>

class CFrustum;
class CObjectFrame;
class CPolygon;
class CSector;
class CTexture;
class CVertex;

// Small pieces the tests of whole map frames share.

// frustum as the portal demo builds it for camera: eye, view direction and four planes at
// 45 degrees round it.
void ViewFrustumOf(CFrustum& frustum, const CObjectFrame& camera);

// Pixels whose colour (alpha left aside) differs between two RGBA pictures.
int CountDifferentPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// A decal over the middle of floor (a polygon of sector, its normal up), half its size and
// in its winding, taking its host's lightmap.
void AddFloorDecal(CSector& sector, CPolygon& floor, const CVertex* vertices, CTexture* texture);
