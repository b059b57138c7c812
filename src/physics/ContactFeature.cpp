/*
 * Classifies a contact from a sweep's outputs alone and turns the result into a fixed string.
 */
#include "physics/ContactFeature.h"

#include "geometry/Polygon.h"

EContactFeature ContactFeatureOf(const CPolygon* hitPolygon, const CVector& contactNormal)
{
    if (hitPolygon == nullptr)
        return EContactFeature::kVertex;
    const CVector& n = hitPolygon->normal;
    // Exact comparison works because a face hit copies the polygon's normal unchanged; a tolerance
    // could report near-face edge contacts as faces.
    const bool faceNormal = n.x == contactNormal.x && n.y == contactNormal.y && n.z == contactNormal.z;
    return faceNormal ? EContactFeature::kFace : EContactFeature::kEdge;
}

const char* ContactFeatureName(EContactFeature feature)
{
    switch (feature) {
    case EContactFeature::kFace:
        return "face";
    case EContactFeature::kEdge:
        return "edge";
    case EContactFeature::kVertex:
        return "vertex";
    }
    return "";
}
