#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "mapfile/PlanDescription.h"
#include "mapfile/MapDescription.h"

// Turns a floor plan that CPlanReader accepted into a portal map description that keeps
// every rule of a map file: each room is split into convex sectors (CConvexPartition)
// joined by openings; the edges of all sectors are split where an edge on the same line
// ends, so that walls shared by two rooms, in whole or in part, meet edge to edge; where
// two sectors share an edge, the part of it within both height ranges is an opening and
// the rest a solid wall (a step). Every wall, opening and mirror polygon has a corner at
// each height where a polygon beside it has one, so that polygons meet without
// T-junctions. Every polygon's line is the plan line of its room or wall, so that the
// faults the map file's geometry checks find (a lightmap too large, say) name the plan.
class CPlanCompiler {
public:
    // Most edges of one sector: a sector with more is cut in two, so that its polygons
    // (up to 4 for the floor and as many for the ceiling, up to 6 an edge) and its
    // portals stay within a map's limits.
    static constexpr int kMaxSectorEdges = 20;

    explicit CPlanCompiler(std::string fileName) : m_fileName(std::move(fileName)) {}

    // Replaces map with the compiled plan; false (map untouched) with GetError set when
    // a mirror lies on a shared wall or the map would break a limit or rule of map files.
    bool Compile(const CPlanDescription& plan, CMapDescription& map);
    const std::string& GetError() const { return m_error; }
    // The plan room each sector of the last compiled map belongs to.
    const std::vector<int>& GetSectorRooms() const { return m_sectorRooms; }

private:
    // A convex sector of a room: its corners counter-clockwise and, for the edge from
    // each corner to the next, the room corner whose wall it is part of (-1 for an
    // opening between two sectors of the room).
    struct Sector {
        int room = 0;
        std::vector<CPlanPoint> points;
        std::vector<int> edgeCorners;
    };
    // One polygon's stretch of height on an edge.
    struct Layer {
        int64_t low = 0;
        int64_t high = 0;
        CMapDescription::Role role = CMapDescription::Role::Wall;
    };
    struct EdgeKey {
        CPlanPoint from;
        CPlanPoint to;
        bool operator<(const EdgeKey& other) const
        {
            return from < other.from || (from == other.from && to < other.to);
        }
    };

    bool SplitRooms(const CPlanDescription& plan);
    void SplitEdgesWhereOthersEnd();
    void SplitLargeSectors();
    bool FindSharedEdges(const CPlanDescription& plan);
    void LayerEdges(const CPlanDescription& plan);
    void Emit(const CPlanDescription& plan, CMapDescription& map);
    void EmitSector(const CPlanDescription& plan, int s, CMapDescription& map);
    // The polygons of a floor (points counter-clockwise), as indices into points, -1 for
    // a new corner in its middle. A polygon is drawn as a fan from its first corner, and
    // a fan whose first corner lies on a side with corners between its ends draws that
    // side as one edge, which the rasteriser rounds apart from the walls' edges along
    // it: the floor starts at a corner whose sides have no such corners, or, when every
    // corner has one, is drawn as fans round its middle, each less than half a turn.
    static std::vector<std::vector<int>> FlatPieces(const std::vector<CPlanPoint>& points);
    // The corners of the polygons of one layer of the wall from `from` to `to`.
    std::vector<std::vector<int>> WallPieces(const CPlanPoint& from, const CPlanPoint& to, const Layer& layer);
    int Vertex(const CPlanPoint& point, int64_t y, int line);
    bool CheckLimits(const CMapDescription& map);
    bool Fail(int line, const std::string& what);

    std::string m_fileName;
    std::string m_error;
    std::vector<Sector> m_sectors;
    std::vector<int> m_sectorRooms;
    // For each sector edge (sector, edge): the sector on its other side and that sector's
    // edge, or -1.
    std::vector<std::vector<std::pair<int, int>>> m_across;
    std::vector<std::vector<std::vector<Layer>>> m_layers;
    // The heights at which some polygon has a corner above each plan point.
    std::map<CPlanPoint, std::set<int64_t>> m_heights;
    std::map<std::tuple<int64_t, int64_t, int64_t>, int> m_vertexIndices;
    std::map<std::pair<int, int>, int> m_edgePortals;
    CMapDescription* m_map = nullptr;
};
