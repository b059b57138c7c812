#include "RingMap.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "mapfile/MapDescription.h"

namespace {

constexpr int kRingCells = 26;       // cells along each side of the ring: 4 x 25 = 100 cells
constexpr int kCellSize = 8;         // world units, x and z
constexpr int kHeight = 8;           // floor y = 0, ceiling y = 8
constexpr int kHallCell = 13;        // the ring cell on the first side (z = 0) the hall opens from
constexpr int kHallDepth = 32;       // the hall: two cells wide, 32 units long
constexpr float kTexelsPerUnit = 2.0f;
constexpr float kTextureUnits = 4.0f;   // world units per texture repeat
constexpr int kMirrorAlpha = 64;
constexpr float kCameraLightRadius = 100.0f;

// Wall textures of the four sides of the ring.
const char* const kSideWalls[4] = {"wall1", "stone", "grass1", "dirt1"};

enum Face { kFloor, kCeiling, kLowX, kHighX, kLowZ, kHighZ };

const CVector kInward[6] = {CVector(0, 1, 0),  CVector(0, -1, 0), CVector(1, 0, 0),
                            CVector(-1, 0, 0), CVector(0, 0, 1),  CVector(0, 0, -1)};

struct Box {
    int x0, z0, x1, z1;
};

class CRingBuilder {
public:
    explicit CRingBuilder(CMapDescription& map) : m_map(map) {}

    int Vertex(int x, int y, int z)
    {
        const auto key = std::make_tuple(x, y, z);
        const auto found = m_vertices.find(key);
        if (found != m_vertices.end())
            return found->second;
        const int index = static_cast<int>(m_map.vertices.size());
        m_map.vertices.push_back(CVector(float(x), float(y), float(z)));
        m_map.vertexLines.push_back(0);
        m_vertices[key] = index;
        return index;
    }

    // The corners of a rectangle in the plane of face of box, limited to [a0, a1] along
    // the face's horizontal axis, wound so that the normal points into the box.
    std::vector<int> FaceCorners(const Box& box, Face face, int a0, int a1)
    {
        int p[4][3];
        switch (face) {
        case kFloor:
        case kCeiling: {
            const int y = face == kFloor ? 0 : kHeight;
            const int q[4][3] = {{box.x0, y, box.z0}, {box.x1, y, box.z0}, {box.x1, y, box.z1}, {box.x0, y, box.z1}};
            std::copy(&q[0][0], &q[0][0] + 12, &p[0][0]);
            break;
        }
        case kLowX:
        case kHighX: {
            const int x = face == kLowX ? box.x0 : box.x1;
            const int q[4][3] = {{x, 0, a0}, {x, 0, a1}, {x, kHeight, a1}, {x, kHeight, a0}};
            std::copy(&q[0][0], &q[0][0] + 12, &p[0][0]);
            break;
        }
        default: {
            const int z = face == kLowZ ? box.z0 : box.z1;
            const int q[4][3] = {{a0, 0, z}, {a1, 0, z}, {a1, kHeight, z}, {a0, kHeight, z}};
            std::copy(&q[0][0], &q[0][0] + 12, &p[0][0]);
            break;
        }
        }
        std::vector<int> corners;
        for (int k = 0; k < 4; ++k)
            corners.push_back(Vertex(p[k][0], p[k][1], p[k][2]));
        // The engine's normal is (V0 - V1) x (V2 - V1); turn the order round when that
        // points out of the box.
        const CVector& v1 = m_map.vertices[static_cast<size_t>(corners[1])];
        const CVector normal = m_map.vertices[static_cast<size_t>(corners[0])].Subtract(v1).Cross(
            m_map.vertices[static_cast<size_t>(corners[2])].Subtract(v1));
        if (normal.Dot(kInward[face]) < 0.0f)
            std::reverse(corners.begin(), corners.end());
        return corners;
    }

    void AddPolygon(CMapDescription::Sector& sector, Face face, const std::vector<int>& corners,
                     const char* texture, CMapDescription::Role role)
    {
        CMapDescription::Polygon polygon;
        polygon.texture = texture;
        polygon.role = role;
        polygon.alpha = role == CMapDescription::Role::MirrorSurface ? kMirrorAlpha : 255;
        for (int vertex : corners) {
            // Planar texture mapping along the two axes the face spans.
            const CVector& v = m_map.vertices[static_cast<size_t>(vertex)];
            const bool flat = face == kFloor || face == kCeiling;
            const bool alongZ = face == kLowX || face == kHighX;
            polygon.corners.push_back({vertex, (alongZ ? v.z : v.x) / kTextureUnits, (flat ? v.z : v.y) / kTextureUnits});
        }
        sector.polygons.push_back(polygon);
    }

    // A portal from front to back through corners wound so that the normal points into
    // front.
    void AddPortal(int front, int back, const std::vector<int>& corners)
    {
        CMapDescription::Portal portal;
        portal.corners = corners;
        portal.frontSector = front;
        portal.backSector = back;
        Link(portal);
    }

    void AddMirror(int sector, int polygon)
    {
        CMapDescription::Portal portal;
        for (const CMapDescription::Corner& corner :
             m_map.sectors[static_cast<size_t>(sector)].polygons[static_cast<size_t>(polygon)].corners)
            portal.corners.push_back(corner.vertex);
        portal.frontSector = sector;
        portal.mirror = true;
        portal.surfacePolygon = polygon;
        Link(portal);
    }

private:
    void Link(const CMapDescription::Portal& portal)
    {
        const int index = static_cast<int>(m_map.portals.size());
        m_map.portals.push_back(portal);
        m_map.sectors[static_cast<size_t>(portal.frontSector)].portals.push_back(index);
        if (portal.backSector != -1)
            m_map.sectors[static_cast<size_t>(portal.backSector)].portals.push_back(index);
    }

    CMapDescription& m_map;
    std::map<std::tuple<int, int, int>, int> m_vertices;
};

struct Cell {
    int i, j;
    int side;   // 0: z = 0 row, 1: x = max column, 2: z = max row, 3: x = 0 column
};

// The ring's cells in order round the ring, starting at (0, 0) along +x.
std::vector<Cell> RingCells()
{
    std::vector<Cell> cells;
    const int last = kRingCells - 1;
    for (int i = 0; i < last; ++i)
        cells.push_back({i, 0, 0});
    for (int j = 0; j < last; ++j)
        cells.push_back({last, j, 1});
    for (int i = last; i > 0; --i)
        cells.push_back({i, last, 2});
    for (int j = last; j > 0; --j)
        cells.push_back({0, j, 3});
    return cells;
}

using Role = CMapDescription::Role;

std::vector<int> CornersOf(const CMapDescription::Polygon& polygon)
{
    std::vector<int> corners;
    for (const CMapDescription::Corner& corner : polygon.corners)
        corners.push_back(corner.vertex);
    return corners;
}

std::vector<int> Reversed(std::vector<int> corners)
{
    std::reverse(corners.begin(), corners.end());
    return corners;
}

Box CellBox(const Cell& c)
{
    return {c.i * kCellSize, c.j * kCellSize, (c.i + 1) * kCellSize, (c.j + 1) * kCellSize};
}

// The face of a's box that b's box touches.
Face SharedFace(const Cell& a, const Cell& b)
{
    if (b.i < a.i)
        return kLowX;
    if (b.i > a.i)
        return kHighX;
    return b.j < a.j ? kLowZ : kHighZ;
}

} // namespace

void DescribeRingMap(CMapDescription& map)
{
    map = CMapDescription();
    CRingBuilder builder(map);
    const std::vector<Cell> cells = RingCells();
    const int count = static_cast<int>(cells.size());
    const int hall = count;
    const int antechamber = count + 1;
    const int hallFrom = kHallCell;   // the index of ring cell (13, 0)
    map.sectors.resize(static_cast<size_t>(count + 2));

    for (int s = 0; s < count; ++s) {
        const Cell& cell = cells[static_cast<size_t>(s)];
        const Box box = CellBox(cell);
        const Face toPrevious = SharedFace(cell, cells[static_cast<size_t>((s + count - 1) % count)]);
        const Face toNext = SharedFace(cell, cells[static_cast<size_t>((s + 1) % count)]);
        CMapDescription::Sector& sector = map.sectors[static_cast<size_t>(s)];
        const char* wall = kSideWalls[cell.side];
        builder.AddPolygon(sector, kFloor, builder.FaceCorners(box, kFloor, 0, 0), "ground1", CMapDescription::Role::Wall);
        builder.AddPolygon(sector, kCeiling, builder.FaceCorners(box, kCeiling, 0, 0), "stone", CMapDescription::Role::Wall);
        for (Face face : {kLowX, kHighX, kLowZ, kHighZ}) {
            const bool alongZ = face == kLowX || face == kHighX;
            const int a0 = alongZ ? box.z0 : box.x0;
            const int a1 = alongZ ? box.z1 : box.x1;
            const bool open = face == toPrevious || face == toNext || (s == hallFrom && face == kLowZ);
            builder.AddPolygon(sector, face, builder.FaceCorners(box, face, a0, a1), wall,
                               open ? CMapDescription::Role::Opening : CMapDescription::Role::Wall);
        }
    }
    for (int s = 0; s < count; ++s) {
        const int next = (s + 1) % count;
        const Cell& a = cells[static_cast<size_t>(std::min(s, next))];
        const Cell& b = cells[static_cast<size_t>(std::max(s, next))];
        const Face face = SharedFace(a, b);
        const Box box = CellBox(a);
        const bool alongZ = face == kLowX || face == kHighX;
        // a has the smaller index, so it is the front sector: its face is wound into it.
        builder.AddPortal(std::min(s, next), std::max(s, next),
                          builder.FaceCorners(box, face, alongZ ? box.z0 : box.x0, alongZ ? box.z1 : box.x1));
    }

    // The mirror hall, south-west of ring cell (13, 0), reached through an antechamber
    // whose two doorways are offset, so that the reflections see little of the ring.
    const Role wall = Role::Wall;
    const Role opening = Role::Opening;
    const int doorway = kHallCell * kCellSize;   // x of the antechamber's doorway into the ring
    const Box hallBox = {doorway - 2 * kCellSize, -kCellSize - kHallDepth, doorway, -kCellSize};
    CMapDescription::Sector& room = map.sectors[static_cast<size_t>(hall)];
    builder.AddPolygon(room, kFloor, builder.FaceCorners(hallBox, kFloor, 0, 0), "stone", wall);
    builder.AddPolygon(room, kCeiling, builder.FaceCorners(hallBox, kCeiling, 0, 0), "ground1", wall);
    builder.AddPolygon(room, kLowX, builder.FaceCorners(hallBox, kLowX, hallBox.z0, hallBox.z1), "ground1",
                       Role::MirrorSurface);
    builder.AddPolygon(room, kHighX, builder.FaceCorners(hallBox, kHighX, hallBox.z0, hallBox.z1), "ground1",
                       Role::MirrorSurface);
    builder.AddPolygon(room, kLowZ, builder.FaceCorners(hallBox, kLowZ, hallBox.x0, hallBox.x1), "wall1", wall);
    builder.AddPolygon(room, kHighZ, builder.FaceCorners(hallBox, kHighZ, hallBox.x0, hallBox.x0 + kCellSize), "wall1",
                       wall);
    builder.AddPolygon(room, kHighZ, builder.FaceCorners(hallBox, kHighZ, hallBox.x0 + kCellSize, hallBox.x1), "wall1",
                       opening);
    constexpr int kHallDoorway = 6;

    const Box anteBox = {doorway - kCellSize, -kCellSize, doorway + kCellSize, 0};
    CMapDescription::Sector& ante = map.sectors[static_cast<size_t>(antechamber)];
    builder.AddPolygon(ante, kFloor, builder.FaceCorners(anteBox, kFloor, 0, 0), "stone", wall);
    builder.AddPolygon(ante, kCeiling, builder.FaceCorners(anteBox, kCeiling, 0, 0), "ground1", wall);
    builder.AddPolygon(ante, kLowX, builder.FaceCorners(anteBox, kLowX, anteBox.z0, anteBox.z1), "dirt1", wall);
    builder.AddPolygon(ante, kHighX, builder.FaceCorners(anteBox, kHighX, anteBox.z0, anteBox.z1), "dirt1", wall);
    builder.AddPolygon(ante, kLowZ, builder.FaceCorners(anteBox, kLowZ, anteBox.x0, doorway), "dirt1", opening);
    builder.AddPolygon(ante, kLowZ, builder.FaceCorners(anteBox, kLowZ, doorway, anteBox.x1), "dirt1", wall);
    builder.AddPolygon(ante, kHighZ, builder.FaceCorners(anteBox, kHighZ, anteBox.x0, doorway), "dirt1", wall);
    builder.AddPolygon(ante, kHighZ, builder.FaceCorners(anteBox, kHighZ, doorway, anteBox.x1), "dirt1", opening);
    constexpr int kAnteDoorway = 7;

    // Ring cell (13, 0) is the front sector of the antechamber's doorway, and the hall of
    // its own: corners wound into the front sector.
    builder.AddPortal(hallFrom, antechamber, Reversed(CornersOf(ante.polygons[kAnteDoorway])));
    builder.AddPortal(hall, antechamber, CornersOf(room.polygons[kHallDoorway]));
    builder.AddMirror(hall, 2);
    builder.AddMirror(hall, 3);

    map.texelsPerUnit = kTexelsPerUnit;
    map.ambientColor = CColor(0, 0, 0);
    // The light that follows the camera reaches far down the corridors; the one that
    // follows the ball is the built-in maps' light.
    CMapDescription::Light light;
    light.color = CColor(255, 255, 255);
    map.lights.assign(2, light);
    map.lights[0].radius = kCameraLightRadius;
    map.hasStart = true;
    map.start.position = CVector(float(hallBox.x0 + 4), 3.0f, float(hallBox.z0 + 8));
    CVector view(1.0f, 0.0f, 0.35f);
    view.Normalize();
    map.start.axis2 = view;
    map.start.axis1 = CVector(0.0f, 1.0f, 0.0f);
    map.start.axis0 = map.start.axis1.Cross(map.start.axis2);
}
