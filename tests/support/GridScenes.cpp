/*
 * Gives whole-frame tests a view frustum, a picture comparison and a decal to draw. The decal is
 * derived from its host floor, so the floor's corners, decal set index and lightmap mapping must
 * be in place before it is added.
 */
#include "GridScenes.h"

#include "decal/DecalSet.h"
#include "geometry/Polygon.h"
#include "math/ObjectFrame.h"
#include "portal/Frustum.h"
#include "portal/Sector.h"

void ViewFrustumOf(CFrustum& frustum, const CObjectFrame& camera)
{
    frustum.eye = camera.position;
    frustum.direction = camera.axis2;
    // Sums and differences of two unit axes lean 45 degrees: at depth 10 this plane meets axis0 at
    // -10.
    frustum.AddPlane(camera.axis2.Add(camera.axis0));
    frustum.AddPlane(camera.axis2.Add(camera.axis1));
    frustum.AddPlane(camera.axis2.Subtract(camera.axis0));
    frustum.AddPlane(camera.axis2.Subtract(camera.axis1));
}

int CountDifferentPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int different = 0;
    // Stops at the end of the shorter picture, so surplus pixels are not counted.
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        different += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return different;
}

void AddFloorDecal(CSector& sector, CPolygon& floor, const CVertex* vertices, CTexture* texture)
{
    CDecal& decal = *sector.decalSets[floor.decalSetIndex].NewDecal(true);
    decal.vertices = new CVertex[4];
    decal.vertexCount = 4;
    decal.isCopy = false;
    decal.polygon.Allocate(4, texture);
    // The midpoint of a diagonal, which is the centre when the floor is a parallelogram.
    const CVector centre =
        vertices[floor.vertexIndices[0]].position.Add(vertices[floor.vertexIndices[2]].position).Scale(0.5f);
    const float coords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    decal.polygon.lightmapIndex = floor.lightmapIndex;
    for (int k = 0; k < 4; ++k) {
        // Corners a unit from the centre, in the floor's winding.
        const CVector corner = vertices[floor.vertexIndices[k]].position;
        decal.vertices[k].position = centre.Add(corner.Subtract(centre).Scale(0.5f)).Add(CVector(0.0f, 0.01f, 0.0f));
        decal.polygon.SetCorner(k, k, coords[k][0], coords[k][1]);
        float u = 0.0f;
        float v = 0.0f;
        // Uses the floor's own mapping, so the decal is lit like the spot it covers.
        floor.GetLightmapCoords(decal.vertices[k].position, u, v);
        decal.polygon.SetLightmapCoord(k, u, v);
    }
    decal.polygon.ComputePlane(decal.vertices);
}
