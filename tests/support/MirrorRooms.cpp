/*
 * Builds the map description of a one-sector box room whose wall tiles may be mirrors. MirrorRoom
 * turns a room number into a plan, and DescribeMirrorRoom turns a plan into vertices, polygons and
 * portals. Both depend on one tile numbering that runs on through the six faces, which FirstTileOf
 * also computes; changing the order of faces or tiles in one place would put the mirrors on the
 * wrong tiles.
 */
#include "MirrorRooms.h"

#include <cmath>
#include <utility>
#include <vector>

#include "mapfile/MapDescription.h"

namespace {

// A face of the box: its corner at the origin of its coordinates, its two axes (their
// lengths the face's sides) and the direction into the room.
struct Face {
    CVector origin;
    CVector u;
    CVector v;
    CVector inward;
};

// The axes are whole edges of the box, so origin + u + v is the opposite corner. For size (20, 10,
// 20), face 3 starts at (20, 0, 0), spans 10 along y and 20 along z, and looks towards -x.
Face FaceOf(const CVector& size, int face)
{
    const CVector x(size.x, 0, 0);
    const CVector y(0, size.y, 0);
    const CVector z(0, 0, size.z);
    const CVector zero(0, 0, 0);
    switch (face) {
    case 0: return Face{zero, x, z, CVector(0, 1, 0)};
    case 1: return Face{y, x, z, CVector(0, -1, 0)};
    case 2: return Face{zero, y, z, CVector(1, 0, 0)};
    case 3: return Face{x, y, z, CVector(-1, 0, 0)};
    case 4: return Face{zero, x, y, CVector(0, 0, 1)};
    default: return Face{z, x, y, CVector(0, 0, -1)};
    }
}

// Texture coordinates: one repeat every 4 units.
constexpr float kTextureScale = 0.25f;

// The index of the vertex at position, added when there is none.
int VertexAt(CMapDescription& description, const CVector& position)
{
    // Exact comparison is enough for faces with equal tile counts, because they compute the
    // corners of a common edge from the same products. A cube with 4 x 4 tiles a face ends up with
    // 98 vertices instead of 6 x 25 = 150.
    for (size_t i = 0; i < description.vertices.size(); ++i) {
        const CVector& v = description.vertices[i];
        if (v.x == position.x && v.y == position.y && v.z == position.z)
            return static_cast<int>(i);
    }
    description.vertices.push_back(position);
    return static_cast<int>(description.vertices.size()) - 1;
}

} // namespace

int FirstTileOf(const MirrorRoomPlan& plan, int face)
{
    int first = 0;
    // A face holds the square of its tile count: with 3 everywhere, face 2 starts at 9 + 9 = 18.
    for (int f = 0; f < face; ++f)
        first += plan.tiles[f] * plan.tiles[f];
    return first;
}

void DescribeMirrorRoom(CMapDescription& description, const MirrorRoomPlan& plan)
{
    description = CMapDescription();
    description.texelsPerUnit = 0.5f;
    for (int i = 0; i < 2; ++i)
        description.lights.push_back(CMapDescription::Light{CVector(0, 0, 0), CColor(255, 255, 255), 1.0f, 40.0f});
    description.hasStart = true;
    CVector axis2 = plan.view;
    axis2.Normalize();
    // The view must not be vertical, or this cross product is zero and gives no sideways axis. A
    // view along +z gives axis0 = +x and axis1 = +y.
    CVector axis0 = CVector(0, 1, 0).Cross(axis2);
    axis0.Normalize();
    description.start.axis0 = axis0;
    description.start.axis1 = axis2.Cross(axis0);
    description.start.axis2 = axis2;
    description.start.position = plan.start;

    // Sized once, before the reference below is taken; resizing sectors later would leave that
    // reference dangling.
    description.sectors.resize(1);
    CMapDescription::Sector& sector = description.sectors[0];
    int tile = 0;
    for (int f = 0; f < 6; ++f) {
        const Face face = FaceOf(plan.size, f);
        const int n = plan.tiles[f] > 0 ? plan.tiles[f] : 1;
        // The face's lattice of corners; a corner on an edge of the box is shared with the
        // face beside it.
        std::vector<int> lattice;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                lattice.push_back(VertexAt(
                    description, face.origin.Add(face.u.Scale(float(i) / float(n))).Add(face.v.Scale(float(j) / float(n)))));
        // Rows of the lattice have n + 1 corners: for n = 3, corner (1, 2) is entry 2 * 4 + 1 = 9.
        const auto at = [&lattice, n](int i, int j) { return lattice[size_t(j * (n + 1) + i)]; };
        for (int j = 0; j < n; ++j) {
            // tile is not reset between faces, so it indexes plan.mirrors directly.
            for (int i = 0; i < n; ++i, ++tile) {
                int corners[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                // The normal (V0 - V1) x (V2 - V1) must point into the room.
                const CVector& v0 = description.vertices[size_t(corners[0])];
                const CVector& v1 = description.vertices[size_t(corners[1])];
                const CVector& v2 = description.vertices[size_t(corners[2])];
                // On a floor tile the cross product points up and the order stays; the same order
                // on the ceiling also gives up, so it is turned round. Swapping corners 1 and 3
                // reverses the winding and keeps corner 0 first.
                if (v0.Subtract(v1).Cross(v2.Subtract(v1)).Dot(face.inward) < 0.0f)
                    std::swap(corners[1], corners[3]);
                const bool mirror = size_t(tile) < plan.mirrors.size() && plan.mirrors[size_t(tile)];
                CMapDescription::Polygon polygon;
                polygon.texture = f < 2 ? "ground1" : "wall1";
                polygon.role = mirror ? CMapDescription::Role::MirrorSurface : CMapDescription::Role::Wall;
                polygon.alpha = mirror ? 64 : 255;
                for (const int c : corners) {
                    const CVector p = description.vertices[size_t(c)].Subtract(face.origin);
                    // Projection onto the unit edge gives the distance from the face's origin in
                    // world units, so texture size does not depend on the tile count: 20 units
                    // along, u is 20 * 0.25 = 5 repeats.
                    const float u = p.Dot(face.u) / std::sqrt(face.u.LengthSquared());
                    const float v = p.Dot(face.v) / std::sqrt(face.v.LengthSquared());
                    polygon.corners.push_back(CMapDescription::Corner{c, u * kTextureScale, v * kTextureScale});
                }
                if (mirror) {
                    CMapDescription::Portal portal;
                    portal.corners.assign(corners, corners + 4);
                    portal.frontSector = 0;
                    portal.mirror = true;
                    // The polygon is appended only after this block, so the present size is the
                    // index it will get. The portal's own index is taken the same way below.
                    portal.surfacePolygon = static_cast<int>(sector.polygons.size());
                    sector.portals.push_back(static_cast<int>(description.portals.size()));
                    description.portals.push_back(portal);
                }
                sector.polygons.push_back(polygon);
            }
        }
    }
}

MirrorRoomPlan MirrorRoom(int number)
{
    MirrorRoomPlan plan;
    // Lower numbers keep the plan's default size and start.
    if (number >= 3) {
        plan.size = CVector(20, 20, 20);
        plan.start = CVector(8, 9, 6);
    }
    const int tiles = number == 4 ? 3 : number == 5 ? 4 : 1;
    for (int& t : plan.tiles)
        t = tiles;
    // One entry per tile of all six faces: 54 for room 4, 96 for room 5.
    plan.mirrors.assign(size_t(6 * tiles * tiles), false);
    for (int f = 0; f < 6; ++f) {
        // Two facing mirrors: the walls x = 0 and x = size.x; four: every side wall; the
        // cube rooms: every face.
        const bool mirrored = number >= 3 || (number == 2 && f >= 2) || (number == 1 && (f == 2 || f == 3));
        for (int t = 0; t < tiles * tiles; ++t)
            plan.mirrors[size_t(FirstTileOf(plan, f) + t)] = mirrored;
    }
    return plan;
}

const char* MirrorRoomFileName(int number)
{
    static const char* const kNames[kMirrorRoomCount] = {"mirror-room-0.txt", "mirror-room-1.txt",
                                                         "mirror-room-2.txt", "mirror-room-3.txt",
                                                         "mirror-room-4.txt", "mirror-room-5.txt"};
    // A number outside the table gives an empty name.
    return number >= 0 && number < kMirrorRoomCount ? kNames[number] : "";
}
