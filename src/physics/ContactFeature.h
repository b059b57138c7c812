#pragma once

class CPolygon;
class CVector;

// The feature of a mesh a swept sphere touched.
enum class EContactFeature { kFace, kEdge, kVertex };

// The feature behind a mesh sweep's outputs: without a polygon the contact was with a
// point; a face contact carries the polygon's own normal as it is, an edge contact a
// normal from the edge line to the centre.
EContactFeature ContactFeatureOf(const CPolygon* hitPolygon, const CVector& contactNormal);
// "face", "edge" or "vertex".
const char* ContactFeatureName(EContactFeature feature);
