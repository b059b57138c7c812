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

// Reorders the four corners of a quad (map vertex indices, in order round it) so that
// (V0 - V1) x (V2 - V1) points along want.
void OrientQuad(int corners[4], const CVector& want, const CVertex* vertices)
{
    const CVector& p1 = vertices[corners[1]].position;
    const CVector n = vertices[corners[0]].position.Subtract(p1).Cross(vertices[corners[2]].position.Subtract(p1));
    if (n.Dot(want) < 0.0f) {
        const int swap = corners[1];
        corners[1] = corners[3];
        corners[3] = swap;
    }
}

// The face's map vertex indices in an order whose (V0 - V1) x (V2 - V1) points along
// want.
void OrientedCorners(const int boxVertices[8], BoxFace face, const CVector& want, const CVertex* vertices,
                     int out[4])
{
    for (int k = 0; k < 4; ++k)
        out[k] = boxVertices[kBoxFaces[face].corners[k]];
    OrientQuad(out, want, vertices);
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

// A sector made of the lattice cells c0 <= c < c1, r0 <= r < r1.
struct CellBox {
    int c0, r0, c1, r1;
};

// Lattice points i, j in [lowest, lowest + span] (x and z in cells) on the floor (k = 0)
// and the ceiling (k = 1), numbered as map vertices.
struct CellLattice {
    int lowest;
    int side;  // points a row: span + 1
    int At(int i, int j, int k) const { return (k * side + (j - lowest)) * side + (i - lowest); }
};

// One unit side of a cell box: its quad of map vertices (oriented into the box) and the
// sector beyond it, -1 outside every box.
struct BoxSide {
    int corners[4];
    int beyond;
    int key;  // the same for both boxes sharing the side
};

int BoxAt(const std::vector<CellBox>& boxes, int c, int r)
{
    for (std::size_t b = 0; b < boxes.size(); ++b)
        if (c >= boxes[b].c0 && c < boxes[b].c1 && r >= boxes[b].r0 && r < boxes[b].r1)
            return int(b);
    return -1;
}

// The unit sides of box b, each oriented into it.
std::vector<BoxSide> BoxSides(const std::vector<CellBox>& boxes, int b, const CellLattice& lattice,
                              const CVertex* vertices)
{
    const CellBox& box = boxes[std::size_t(b)];
    std::vector<BoxSide> sides;
    // The side at x = i along z from j, or at z = j along x from i, inward along want.
    auto add = [&](bool alongZ, int i, int j, int beyond, const CVector& want) {
        const int di = alongZ ? 0 : 1;
        const int dj = alongZ ? 1 : 0;
        BoxSide unit{{lattice.At(i, j, 0), lattice.At(i + di, j + dj, 0), lattice.At(i + di, j + dj, 1),
                      lattice.At(i, j, 1)},
                     beyond,
                     (alongZ ? 1 : 0) * lattice.side * lattice.side + lattice.At(i, j, 0)};
        OrientQuad(unit.corners, want, vertices);
        sides.push_back(unit);
    };
    for (int r = box.r0; r < box.r1; ++r) {
        add(true, box.c0, r, BoxAt(boxes, box.c0 - 1, r), CVector(1, 0, 0));
        add(true, box.c1, r, BoxAt(boxes, box.c1, r), CVector(-1, 0, 0));
    }
    for (int c = box.c0; c < box.c1; ++c) {
        add(false, c, box.r0, BoxAt(boxes, c, box.r0 - 1), CVector(0, 0, 1));
        add(false, c, box.r1, BoxAt(boxes, c, box.r1), CVector(0, 0, -1));
    }
    return sides;
}

// Polygons 0 and 1 of the box's sector: the floor through every lattice point round the
// box, counter-clockwise in (x, z) so that its normal points up, and the ceiling the other
// way round.
void SetFloorAndCeiling(CSector& sector, const CellBox& box, const CellLattice& lattice)
{
    std::vector<int> round;
    for (int r = box.r1; r > box.r0; --r)
        round.push_back(lattice.At(box.c0, r, 0));
    for (int c = box.c0; c < box.c1; ++c)
        round.push_back(lattice.At(c, box.r0, 0));
    for (int r = box.r0; r < box.r1; ++r)
        round.push_back(lattice.At(box.c1, r, 0));
    for (int c = box.c1; c > box.c0; --c)
        round.push_back(lattice.At(c, box.r1, 0));
    const int n = int(round.size());
    CPolygon& floor = *sector.GetPolygon(0);
    CPolygon& ceiling = *sector.GetPolygon(1);
    floor.Allocate(n, nullptr);
    ceiling.Allocate(n, nullptr);
    const int up = lattice.side * lattice.side;
    for (int k = 0; k < n; ++k) {
        floor.SetCornerVertex(k, round[std::size_t(k)]);
        ceiling.SetCornerVertex(k, round[std::size_t(n - 1 - k)] + up);
    }
}

// Map of cell boxes on a lattice of cellSize squares, c and r in [lowest, lowest + span):
// each box a sector with a floor and a ceiling and one wall or opening for each unit side,
// so that polygons of neighbouring sectors share their edges whole; each side two boxes
// share is a portal whose front sector is the box with the smaller index.
void BuildCellBoxMap(CPortalMap& map, const std::vector<CellBox>& boxes, int lowest, int span, float cellSize,
                     float height)
{
    const CellLattice lattice{lowest, span + 1};
    std::vector<CVertex> points(std::size_t(2 * lattice.side * lattice.side));
    for (int k = 0; k < 2; ++k)
        for (int j = lowest; j <= lowest + span; ++j)
            for (int i = lowest; i <= lowest + span; ++i)
                points[std::size_t(lattice.At(i, j, k))].position =
                    CVector(float(i) * cellSize, float(k) * height, float(j) * cellSize);

    std::vector<std::vector<BoxSide>> sides;
    std::vector<int> portalOfKey(points.size(), -1);
    std::vector<BoxSide> portalSides;  // as seen from the front sector, the first to see it
    std::vector<int> portalFront;
    std::vector<std::vector<int>> portalLists(boxes.size());
    for (int b = 0; b < int(boxes.size()); ++b) {
        sides.push_back(BoxSides(boxes, b, lattice, points.data()));
        for (const BoxSide& unit : sides.back()) {
            if (unit.beyond == -1)
                continue;
            int& portal = portalOfKey[std::size_t(unit.key)];
            if (portal == -1) {
                portal = int(portalSides.size());
                portalSides.push_back(unit);
                portalFront.push_back(b);
            }
            portalLists[std::size_t(b)].push_back(portal);
        }
    }

    map.Allocate(int(points.size()), int(boxes.size()), int(portalSides.size()));
    for (std::size_t v = 0; v < points.size(); ++v)
        map.vertices[v] = points[v];
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        CSector& sector = *map.GetSector(int(b));
        sector.Allocate(2 + int(sides[b].size()), int(portalLists[b].size()), 0, true);
        for (std::size_t i = 0; i < portalLists[b].size(); ++i)
            sector.portalIndices[i] = portalLists[b][i];
        SetFloorAndCeiling(sector, boxes[b], lattice);
        for (std::size_t i = 0; i < sides[b].size(); ++i) {
            CPolygon& wall = *sector.GetPolygon(2 + int(i));
            wall.Allocate(4, nullptr);
            for (int k = 0; k < 4; ++k)
                wall.SetCornerVertex(k, sides[b][i].corners[k]);
            wall.enabled = sides[b][i].beyond == -1 ? 1 : 0;
        }
    }
    for (std::size_t p = 0; p < portalSides.size(); ++p) {
        CPortal& portal = map.portals[p];
        portal.Allocate(4);
        for (int k = 0; k < 4; ++k)
            portal.vertexIndices[k] = portalSides[p].corners[k];
        portal.frontSector = portalFront[p];
        portal.backSector = portalSides[p].beyond;
    }
    map.Prepare();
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

void BuildPinwheelMap(CPortalMap& map, float cellSize, float height)
{
    const std::vector<CellBox> boxes = {
        {1, 1, 2, 2},                                              // the middle
        {0, 0, 2, 1},  {2, 0, 3, 2},  {1, 2, 3, 3},  {0, 1, 1, 3},  // the arms, each opening into the next
        {-1, 0, 0, 1}, {2, -1, 3, 0}, {3, 2, 4, 3},  {0, 3, 1, 4},  // beyond each arm's other end
    };
    BuildCellBoxMap(map, boxes, -1, 5, cellSize, height);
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
