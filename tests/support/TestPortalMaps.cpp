#include "TestPortalMaps.h"

#include <cstddef>
#include <vector>

#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "math/ObjectFrame.h"
#include "portal/Frustum.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"

const CColor kMirrorBoxWallColors[4] = {CColor(0, 160, 0), CColor(0, 0, 160), CColor(160, 0, 0),
                                        CColor(160, 160, 0)};

namespace {

// The six faces of a box by its corner numbers (bit 0: high x, bit 1: high y, bit 2:
// high z), each with its inward normal.
enum BoxFace { kFloor, kCeiling, kLowX, kHighX, kLowZ, kHighZ, kFaceCount };

struct FaceRecord {
    int corners[4];
    CVector inward;
};

const FaceRecord kBoxFaces[kFaceCount] = {
    {{0, 1, 5, 4}, CVector(0, 1, 0)},  {{2, 3, 7, 6}, CVector(0, -1, 0)}, {{0, 2, 6, 4}, CVector(1, 0, 0)},
    {{1, 3, 7, 5}, CVector(-1, 0, 0)}, {{0, 1, 3, 2}, CVector(0, 0, 1)},  {{4, 5, 7, 6}, CVector(0, 0, -1)},
};

// The face's map vertex indices in an order whose (V0 - V1) x (V2 - V1) points along
// want.
void OrientedCorners(const int boxVertices[8], BoxFace face, const CVector& want, const CVertex* vertices,
                     int out[4])
{
    for (int k = 0; k < 4; ++k)
        out[k] = boxVertices[kBoxFaces[face].corners[k]];
    const CVector& p1 = vertices[out[1]].position;
    const CVector n = vertices[out[0]].position.Subtract(p1).Cross(vertices[out[2]].position.Subtract(p1));
    if (n.Dot(want) < 0.0f) {
        const int swap = out[1];
        out[1] = out[3];
        out[3] = swap;
    }
}

void SetFace(CSector& sector, BoxFace face, const int boxVertices[8], const CVertex* vertices)
{
    int corners[4];
    OrientedCorners(boxVertices, face, kBoxFaces[face].inward, vertices, corners);
    CPolygon& polygon = *sector.GetPolygon(face);
    polygon.Allocate(4, nullptr);
    for (int k = 0; k < 4; ++k)
        polygon.SetCornerVertex(k, corners[k]);
}

void SetPortal(CPortal& portal, const int boxVertices[8], BoxFace face, const CVector& intoFront,
               const CVertex* vertices, int front, int back)
{
    int corners[4];
    OrientedCorners(boxVertices, face, intoFront, vertices, corners);
    portal.Allocate(4);
    for (int k = 0; k < 4; ++k)
        portal.vertexIndices[k] = corners[k];
    portal.frontSector = front;
    portal.backSector = back;
}

} // namespace

void BuildGridMap(CPortalMap& map, int columns, int rows, float cellSize, float height, GridOpenings openings)
{
    auto isPillar = [&](int c, int r) { return openings == GridOpenings::Pillars && c % 3 == 1 && r % 3 == 1; };
    auto opensEast = [&](int c, int r) { return c + 1 < columns && !isPillar(c, r) && !isPillar(c + 1, r); };
    auto opensNorth = [&](int c, int r) {
        return r + 1 < rows && (openings != GridOpenings::RowCorridors || c == 0) && !isPillar(c, r) &&
               !isPillar(c, r + 1);
    };
    const int lattice = (columns + 1) * (rows + 1);
    std::vector<int> eastPortal(std::size_t(columns * rows), -1);
    std::vector<int> northPortal(std::size_t(columns * rows), -1);
    int portalCount = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (opensEast(c, r))
                eastPortal[std::size_t(r * columns + c)] = portalCount++;
            if (opensNorth(c, r))
                northPortal[std::size_t(r * columns + c)] = portalCount++;
        }
    }
    map.Allocate(2 * lattice, columns * rows, portalCount);
    auto vertexAt = [&](int i, int k, int j) { return k * lattice + j * (columns + 1) + i; };
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i)
                map.vertices[vertexAt(i, k, j)].position =
                    CVector(float(i) * cellSize, float(k) * height, float(j) * cellSize);

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int s = r * columns + c;
            int box[8];
            for (int b = 0; b < 8; ++b)
                box[b] = vertexAt(c + (b & 1), (b >> 1) & 1, r + ((b >> 2) & 1));
            const int west = c > 0 ? eastPortal[std::size_t(s - 1)] : -1;
            const int east = eastPortal[std::size_t(s)];
            const int south = r > 0 ? northPortal[std::size_t(s - columns)] : -1;
            const int north = northPortal[std::size_t(s)];
            std::vector<int> portalList;
            for (int p : {west, east, south, north})
                if (p != -1)
                    portalList.push_back(p);
            CSector& sector = *map.GetSector(s);
            sector.Allocate(kFaceCount, int(portalList.size()), 0, true);
            for (int f = 0; f < kFaceCount; ++f)
                SetFace(sector, BoxFace(f), box, map.vertices);
            for (std::size_t i = 0; i < portalList.size(); ++i)
                sector.portalIndices[i] = portalList[i];
            sector.GetPolygon(kLowX)->enabled = west != -1 ? 0 : 1;
            sector.GetPolygon(kHighX)->enabled = east != -1 ? 0 : 1;
            sector.GetPolygon(kLowZ)->enabled = south != -1 ? 0 : 1;
            sector.GetPolygon(kHighZ)->enabled = north != -1 ? 0 : 1;
            if (east != -1)
                SetPortal(map.portals[east], box, kHighX, CVector(-1, 0, 0), map.vertices, s, s + 1);
            if (north != -1)
                SetPortal(map.portals[north], box, kHighZ, CVector(0, 0, -1), map.vertices, s, s + columns);
        }
    }
    map.Prepare();
}

void BuildMirrorBoxMap(CPortalMap& map)
{
    map.Allocate(8, 1, 2);
    for (int b = 0; b < 8; ++b)
        map.vertices[b].position = CVector((b & 1) ? 5.0f : -5.0f, (b & 2) ? 5.0f : 0.0f, (b & 4) ? 10.0f : 0.0f);
    const int box[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    CSector& sector = *map.GetSector(0);
    sector.Allocate(kFaceCount, 2, 0, true);
    for (int f = 0; f < kFaceCount; ++f)
        SetFace(sector, BoxFace(f), box, map.vertices);
    for (int f = kFloor; f <= kHighX; ++f)
        sector.GetPolygon(f)->color = kMirrorBoxWallColors[f];
    sector.portalIndices[0] = 0;
    sector.portalIndices[1] = 1;
    const BoxFace mirrorFaces[2] = {kHighZ, kLowZ};
    for (int p = 0; p < 2; ++p) {
        CPolygon& surface = *sector.GetPolygon(mirrorFaces[p]);
        surface.portalSurface = 1;
        surface.alpha = 64;
        CPortal& portal = map.portals[p];
        SetPortal(portal, box, mirrorFaces[p], kBoxFaces[mirrorFaces[p]].inward, map.vertices, 0, -1);
        portal.mirror = true;
        portal.surface = &surface;
    }
    map.Prepare();
}

void BuildSieveMap(CPortalMap& map, int windows)
{
    // Box corners 0-7 (sector 0) and 8-15 (sector 1), then four corners per window.
    map.Allocate(16 + 4 * windows, 2, windows);
    for (int box = 0; box < 2; ++box)
        for (int b = 0; b < 8; ++b)
            map.vertices[8 * box + b].position =
                CVector(10.0f * float(box) + ((b & 1) ? 10.0f : 0.0f), (b & 2) ? 5.0f : 0.0f, (b & 4) ? 15.0f : 0.0f);
    for (int box = 0; box < 2; ++box) {
        int corners[8];
        for (int b = 0; b < 8; ++b)
            corners[b] = 8 * box + b;
        CSector& sector = *map.GetSector(box);
        sector.Allocate(kFaceCount, windows, 0, true);
        for (int f = 0; f < kFaceCount; ++f)
            SetFace(sector, BoxFace(f), corners, map.vertices);
        // The common wall is pierced: no collision or drawing there.
        sector.GetPolygon(box == 0 ? kHighX : kLowX)->enabled = 0;
        for (int k = 0; k < windows; ++k)
            sector.portalIndices[k] = k;
    }
    for (int k = 0; k < windows; ++k) {
        const float z0 = 0.5f * float(k);
        const int first = 16 + 4 * k;  // corners (y, z): low low, high low, low high, high high
        for (int b = 0; b < 4; ++b)
            map.vertices[first + b].position = CVector(10.0f, (b & 1) ? 5.0f : 0.0f, z0 + ((b & 2) ? 0.4f : 0.0f));
        // Laid out as the corners of a box's face x = high: box corners 1, 3, 5, 7.
        const int face[8] = {first, first, first, first + 1, first, first + 2, first, first + 3};
        SetPortal(map.portals[k], face, kHighX, CVector(-1, 0, 0), map.vertices, 0, 1);
    }
    map.Prepare();
}

void ViewFrustum(CFrustum& frustum, const CObjectFrame& camera, bool narrow)
{
    const float k = narrow ? 3.0f : 1.0f;
    frustum.ClearPlanes();
    frustum.eye = camera.position;
    frustum.direction = camera.axis2;
    frustum.AddPlane(camera.axis2.Add(camera.axis0.Scale(k)));
    frustum.AddPlane(camera.axis2.Add(camera.axis1.Scale(k)));
    frustum.AddPlane(camera.axis2.Subtract(camera.axis0.Scale(k)));
    frustum.AddPlane(camera.axis2.Subtract(camera.axis1.Scale(k)));
}
