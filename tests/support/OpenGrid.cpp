/*
 * Writes a square grid of cells into a map description, one sector a cell, and can return it as
 * map text. The builder first lays down all vertices and sectors, then gives each cell a floor, a
 * ceiling and four sides, and last enters the portals in the sectors they join. Vertices and
 * sectors are found by computed index rather than by search, so the order in which they are
 * created must match Vertex and Sector.
 */
#include "OpenGrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mapfile/MapDescription.h"
#include "mapfile/MapFileWriter.h"

namespace {

constexpr int kCellSize = 4;
constexpr int kHeight = 4;
constexpr float kTexelsPerUnit = 2.0f;
constexpr float kTextureUnits = 4.0f;  // world units per texture repeat
constexpr float kLightRadius = 400.0f;

class CGridBuilder {
public:
    CGridBuilder(CMapDescription& map, int cells) : m_map(map), m_cells(cells) {}

    void Build()
    {
        // Level is the slowest index and i the fastest, as Vertex assumes. With 3 cells a side,
        // Vertex(1, 1, 2) is (1 * 4 + 2) * 4 + 1 = 25, the corner at (4, 4, 8).
        for (int level = 0; level < 2; ++level)
            for (int j = 0; j <= m_cells; ++j)
                for (int i = 0; i <= m_cells; ++i) {
                    m_map.vertices.push_back(
                        CVector(float(i * kCellSize), float(level * kHeight), float(j * kCellSize)));
                    m_map.vertexLines.push_back(0);
                }
        // All sectors must exist before the first cell is built, since AddPolygon indexes into
        // them.
        m_map.sectors.resize(static_cast<size_t>(m_cells) * m_cells);
        for (int j = 0; j < m_cells; ++j)
            for (int i = 0; i < m_cells; ++i)
                BuildCell(i, j);
        LinkPortals();
    }

private:
    int Vertex(int i, int level, int j) const { return (level * (m_cells + 1) + j) * (m_cells + 1) + i; }
    int Sector(int i, int j) const { return j * m_cells + i; }

    // corners wound so that the normal, (V0 - V1) x (V2 - V1), points along inward.
    std::vector<int> Wound(std::vector<int> corners, const CVector& inward) const
    {
        const CVector& v1 = m_map.vertices[static_cast<size_t>(corners[1])];
        const CVector normal = m_map.vertices[static_cast<size_t>(corners[0])].Subtract(v1).Cross(
            m_map.vertices[static_cast<size_t>(corners[2])].Subtract(v1));
        // Reversing the whole list flips the normal; the corners stay the same, but the last one
        // now comes first.
        if (normal.Dot(inward) < 0.0f)
            std::reverse(corners.begin(), corners.end());
        return corners;
    }

    // Texture coordinates come from world positions, not from the cell, so the pattern runs on
    // across cell borders: x = 8 gives 8 / 4 = 2 repeats. flat takes z as the second coordinate in
    // place of height, and alongZ takes z as the first for sides that have a constant x.
    void AddPolygon(int sector, const std::vector<int>& corners, bool flat, bool alongZ, bool opening)
    {
        CMapDescription::Polygon polygon;
        polygon.texture = flat ? "ground1" : "wall1";
        polygon.role = opening ? CMapDescription::Role::Opening : CMapDescription::Role::Wall;
        for (int vertex : corners) {
            const CVector& v = m_map.vertices[static_cast<size_t>(vertex)];
            polygon.corners.push_back(
                {vertex, (alongZ ? v.z : v.x) / kTextureUnits, (flat ? v.z : v.y) / kTextureUnits});
        }
        m_map.sectors[static_cast<size_t>(sector)].polygons.push_back(polygon);
    }

    // The face of cell (i, j) on its low or high side along x (towardX) or z, shared with the next cell
    // when there is one.
    void AddSide(int i, int j, bool towardX, bool high)
    {
        // (a, b) is the lattice corner where the side begins. The high x side of cell (0, 0) has a
        // = 1, the plane x = 4.
        const int a = towardX ? i + (high ? 1 : 0) : i;
        const int b = towardX ? j : j + (high ? 1 : 0);
        std::vector<int> corners;
        if (towardX)
            corners = {Vertex(a, 0, b), Vertex(a, 0, b + 1), Vertex(a, 1, b + 1), Vertex(a, 1, b)};
        else
            corners = {Vertex(a, 0, b), Vertex(a + 1, 0, b), Vertex(a + 1, 1, b), Vertex(a, 1, b)};
        // The inward direction points back into the cell: towards minus on the high side, plus on
        // the low side.
        const float sign = high ? -1.0f : 1.0f;
        const CVector inward = towardX ? CVector(sign, 0, 0) : CVector(0, 0, sign);
        const int ni = towardX ? i + (high ? 1 : -1) : i;
        const int nj = towardX ? j : j + (high ? 1 : -1);
        // A neighbour outside the grid makes this side a solid wall; otherwise it is an opening.
        const bool open = ni >= 0 && nj >= 0 && ni < m_cells && nj < m_cells;
        const int sector = Sector(i, j);
        // Wound before both uses, so the polygon and the portal share one winding, with the normal
        // pointing into the front sector.
        corners = Wound(corners, inward);
        AddPolygon(sector, corners, false, towardX, open);
        // One portal per shared face, made by the cell on its low side, into that cell.
        if (open && high) {
            // Both cells have their own opening polygon on the shared face, but only one of them
            // makes the portal. A 3 x 3 grid thus has 2 * 3 * 2 = 12 portals.
            CMapDescription::Portal portal;
            portal.corners = corners;
            portal.frontSector = sector;
            portal.backSector = Sector(ni, nj);
            m_map.portals.push_back(portal);
        }
    }

    void BuildCell(int i, int j)
    {
        const int sector = Sector(i, j);
        AddPolygon(sector,
                   Wound({Vertex(i, 0, j), Vertex(i + 1, 0, j), Vertex(i + 1, 0, j + 1), Vertex(i, 0, j + 1)},
                         CVector(0, 1, 0)),
                   true, false, false);
        AddPolygon(sector,
                   Wound({Vertex(i, 1, j), Vertex(i + 1, 1, j), Vertex(i + 1, 1, j + 1), Vertex(i, 1, j + 1)},
                         CVector(0, -1, 0)),
                   true, false, false);
        AddSide(i, j, true, false);
        AddSide(i, j, true, true);
        AddSide(i, j, false, false);
        AddSide(i, j, false, true);
    }

    // Links every portal into both its sectors, once all exist.
    void LinkPortals()
    {
        for (size_t p = 0; p < m_map.portals.size(); ++p) {
            const CMapDescription::Portal& portal = m_map.portals[p];
            // A cell away from the border ends up with four portals, a corner cell of a larger
            // grid with two.
            m_map.sectors[static_cast<size_t>(portal.frontSector)].portals.push_back(static_cast<int>(p));
            m_map.sectors[static_cast<size_t>(portal.backSector)].portals.push_back(static_cast<int>(p));
        }
    }

    CMapDescription& m_map;
    int m_cells;
};

}  // namespace

void DescribeOpenGrid(CMapDescription& map, int cells)
{
    // Whatever the caller's map held before is dropped.
    map = CMapDescription();
    map.texelsPerUnit = kTexelsPerUnit;
    CGridBuilder builder(map, cells);
    builder.Build();
    CMapDescription::Light light;
    light.color = CColor(255, 255, 255);
    light.radius = kLightRadius;
    map.lights.assign(2, light);
    map.hasStart = true;
    // Inside cell (0, 0), which spans 0 to 4 on each axis, at half its height.
    map.start.position = CVector(1.0f, 2.0f, 1.0f);
    // With d = sqrt(0.5), (d, 0, d) already has unit length, and the cross product below gives
    // axis0 = (d, 0, -d) without normalizing.
    const float d = std::sqrt(0.5f);
    map.start.axis2 = CVector(d, 0.0f, d);
    map.start.axis1 = CVector(0.0f, 1.0f, 0.0f);
    map.start.axis0 = map.start.axis1.Cross(map.start.axis2);
}

std::string OpenGridMapText(int cells)
{
    CMapDescription map;
    DescribeOpenGrid(map, cells);
    const std::string title = "an open grid of " + std::to_string(cells) + " x " + std::to_string(cells) + " cells";
    return CMapFileWriter().Write(map, title);
}
