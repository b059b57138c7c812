/*
 * Turns a plan of rooms, drawn as outlines with floor and ceiling heights, into the sectors,
 * polygons, portals and mirrors of a map description. Compile runs the passes in a fixed order:
 * outlines become convex sectors, edges are cut until neighbours share whole edges, large sectors
 * are halved, facing edges are paired and then layered into walls and openings, and Emit writes it
 * all out. m_sectors carries the result from pass to pass. Corners stay in whole steps until Emit,
 * so places compare exactly.
 */
#include "mapfile/PlanCompiler.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "mapfile/ConvexPartition.h"
#include "mapfile/MapFileReader.h"
#include "mapfile/PlanOutline.h"

namespace {

using Role = CMapDescription::Role;

// Equal steps give equal floats, which EmitSector relies on to tell a wall's two ends apart.
float World(int64_t steps) { return float(steps) / float(CPlanPoint::kStepsPerUnit); }

// The line through a and b: its direction reduced to whole numbers with no common factor
// (pointing from a to b), where it cuts the axis across that direction, and a's place
// along it. Edges on one line, whichever way they run, share direction up to sign and
// offset up to sign.
struct Line {
    int64_t dx = 0;
    int64_t dz = 0;
    int64_t offset = 0;

    // a and b must differ, or g is 0. From (0, 3) to (4, 5) the direction (4, 2) becomes (2, 1)
    // and offset is 1 * 0 - 2 * 3 = -6; the reverse edge gives (-2, -1) and 6, which Canonical
    // turns into the same line.
    Line(const CPlanPoint& a, const CPlanPoint& b)
    {
        dx = b.x - a.x;
        dz = b.z - a.z;
        const int64_t g = std::gcd(dx < 0 ? -dx : dx, dz < 0 ? -dz : dz);
        dx /= g;
        dz /= g;
        offset = dz * a.x - dx * a.z;
    }
    // The same line, its direction the one of the two that points to +x (or +z).
    Line Canonical() const
    {
        Line line = *this;
        if (dx < 0 || (dx == 0 && dz < 0)) {
            line.dx = -dx;
            line.dz = -dz;
            line.offset = -offset;
        }
        return line;
    }
    // Measured in steps times the length of (dx, dz), so it stays a whole number. On one line,
    // equal values mean the same point.
    int64_t Along(const CPlanPoint& p) const { return dx * p.x + dz * p.z; }
    bool operator<(const Line& o) const { return std::tie(dx, dz, offset) < std::tie(o.dx, o.dz, o.offset); }
    bool operator==(const Line& o) const { return dx == o.dx && dz == o.dz && offset == o.offset; }
};

} // namespace

bool CPlanCompiler::Fail(int line, const std::string& what)
{
    m_error = m_fileName + ":" + std::to_string(line) + ": " + what;
    return false;
}

// Leaves map as it was on failure, because the description is built in out and moved only after
// CheckLimits passes. m_sectorRooms then stays empty.
bool CPlanCompiler::Compile(const CPlanDescription& plan, CMapDescription& map)
{
    // Clears what an earlier run left; FindSharedEdges and LayerEdges assign m_across and m_layers
    // afresh themselves.
    m_error.clear();
    m_sectors.clear();
    m_sectorRooms.clear();
    m_heights.clear();
    m_vertexIndices.clear();
    m_edgePortals.clear();
    if (!SplitRooms(plan))
        return false;
    // Cutting comes before halving: the cuts add corners that count towards the limit, while
    // halving chords join existing corners and so put no new end inside another edge.
    SplitEdgesWhereOthersEnd();
    SplitLargeSectors();
    if (!FindSharedEdges(plan))
        return false;
    LayerEdges(plan);

    CMapDescription out;
    Emit(plan, out);
    if (!CheckLimits(out))
        return false;
    map = std::move(out);
    for (const Sector& sector : m_sectors)
        m_sectorRooms.push_back(sector.room);
    return true;
}

// Makes a sector of each convex piece and notes for each edge the room corner whose wall it is,
// which later supplies texture, mirror flag and source line.
bool CPlanCompiler::SplitRooms(const CPlanDescription& plan)
{
    for (size_t r = 0; r < plan.rooms.size(); ++r) {
        const CPlanDescription::Room& room = plan.rooms[r];
        const size_t n = room.corners.size();
        std::vector<CPlanPoint> outline;
        for (const CPlanDescription::Corner& corner : room.corners)
            outline.push_back(corner.point);
        // Counter-clockwise; the wall from outline corner k to k + 1 is that of room
        // corner edgeCorner[k].
        std::vector<int> edgeCorner(n);
        std::iota(edgeCorner.begin(), edgeCorner.end(), 0);
        if (CPlanOutline(outline).TwiceArea() < 0) {
            std::reverse(outline.begin(), outline.end());
            // Reversing turns the walls round too. With n = 4 the outline becomes corners 3, 2, 1,
            // 0; its edge 0 runs from 3 to 2, the wall of corner 2, and (8 - 2 - 0) % 4 = 2.
            for (size_t k = 0; k < n; ++k)
                edgeCorner[k] = static_cast<int>((2 * n - 2 - k) % n);
        }
        std::vector<std::vector<int>> pieces;
        if (!CConvexPartition::Split(outline, pieces))
            return Fail(room.line, "the room's outline cannot be split into convex pieces");
        for (const std::vector<int>& piece : pieces) {
            Sector sector;
            sector.room = static_cast<int>(r);
            for (size_t k = 0; k < piece.size(); ++k) {
                const int a = piece[k];
                const int b = piece[(k + 1) % piece.size()];
                sector.points.push_back(outline[static_cast<size_t>(a)]);
                // Piece corners are indices into the outline, so an edge is a room wall just when
                // its end follows its start there. Other edges are cuts inside the room, marked
                // -1.
                sector.edgeCorners.push_back(static_cast<size_t>(b) == (static_cast<size_t>(a) + 1) % n
                                                 ? edgeCorner[static_cast<size_t>(a)]
                                                 : -1);
            }
            m_sectors.push_back(std::move(sector));
        }
    }
    return true;
}

// Cuts edges where another edge on the same line ends inside them, so that FindSharedEdges can
// match neighbours by their end points alone. A wall from x = 0 to 8 facing two rooms that meet at
// x = 3 becomes edges 0 to 3 and 3 to 8.
void CPlanCompiler::SplitEdgesWhereOthersEnd()
{
    // Every edge by its line, with the places along the line of both its ends.
    struct Edge {
        Line line;
        int sector;
        int edge;
    };
    std::vector<Edge> edges;
    for (size_t s = 0; s < m_sectors.size(); ++s) {
        const std::vector<CPlanPoint>& points = m_sectors[s].points;
        for (size_t k = 0; k < points.size(); ++k)
            edges.push_back({Line(points[k], points[(k + 1) % points.size()]).Canonical(), static_cast<int>(s),
                             static_cast<int>(k)});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.line < b.line; });

    // The points to add inside each edge, in order from its start.
    std::map<std::pair<int, int>, std::vector<CPlanPoint>> inserts;
    for (size_t first = 0; first < edges.size();) {
        size_t last = first;
        while (last < edges.size() && edges[last].line == edges[first].line)
            ++last;
        if (last - first > 1) {
            const Line& line = edges[first].line;
            std::vector<std::pair<int64_t, CPlanPoint>> ends;
            for (size_t i = first; i < last; ++i) {
                const std::vector<CPlanPoint>& points = m_sectors[static_cast<size_t>(edges[i].sector)].points;
                const size_t k = static_cast<size_t>(edges[i].edge);
                for (const CPlanPoint& p : {points[k], points[(k + 1) % points.size()]})
                    ends.push_back({line.Along(p), p});
            }
            std::sort(ends.begin(), ends.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            ends.erase(std::unique(ends.begin(), ends.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       ends.end());
            for (size_t i = first; i < last; ++i) {
                const std::vector<CPlanPoint>& points = m_sectors[static_cast<size_t>(edges[i].sector)].points;
                const size_t k = static_cast<size_t>(edges[i].edge);
                const int64_t a = line.Along(points[k]);
                const int64_t b = line.Along(points[(k + 1) % points.size()]);
                // upper_bound passes over the edge's own lower end and the loop stops before its
                // upper end, so no edge of zero length is made.
                const auto lower = std::upper_bound(ends.begin(), ends.end(), std::min(a, b),
                                                    [](int64_t t, const auto& e) { return t < e.first; });
                std::vector<CPlanPoint> inside;
                for (auto it = lower; it != ends.end() && it->first < std::max(a, b); ++it)
                    inside.push_back(it->second);
                // ends follows the canonical direction; an edge that runs against it needs its
                // points the other way round to keep the sector's corner order.
                if (a > b)
                    std::reverse(inside.begin(), inside.end());
                if (!inside.empty())
                    inserts[{edges[i].sector, edges[i].edge}] = std::move(inside);
            }
        }
        first = last;
    }
    // Sectors are rebuilt only after all lines are done, as edges and inserts number the corners
    // as they were before any insertion.
    for (size_t s = 0; s < m_sectors.size(); ++s) {
        Sector& sector = m_sectors[s];
        Sector split;
        split.room = sector.room;
        for (size_t k = 0; k < sector.points.size(); ++k) {
            split.points.push_back(sector.points[k]);
            split.edgeCorners.push_back(sector.edgeCorners[k]);
            const auto found = inserts.find({static_cast<int>(s), static_cast<int>(k)});
            if (found == inserts.end())
                continue;
            for (const CPlanPoint& p : found->second) {
                split.points.push_back(p);
                split.edgeCorners.push_back(sector.edgeCorners[k]);
            }
        }
        sector = std::move(split);
    }
}

// Halves sectors that have more than kMaxSectorEdges corners. The second half goes to the end of
// m_sectors, where the outer loop reaches it, while the inner loop keeps cutting the first.
void CPlanCompiler::SplitLargeSectors()
{
    for (size_t s = 0; s < m_sectors.size(); ++s) {
        while (m_sectors[s].points.size() > static_cast<size_t>(kMaxSectorEdges)) {
            const Sector whole = m_sectors[s];
            const std::vector<CPlanPoint>& p = whole.points;
            const size_t n = p.size();
            // A chord from corner i to the corner half way round, off both edges at each
            // end, cuts the convex sector into two convex halves.
            auto at = [&](size_t k) -> const CPlanPoint& { return p[k % n]; };
            size_t i = 0;
            for (; i < n; ++i) {
                const size_t j = i + n / 2;
                // Sectors can have corners in the middle of straight sides, and a chord along such
                // a side would cut off a half without area. The chord is tested against both edges
                // at each of its ends.
                if (Orientation(at(i + n - 1), at(i), at(j)) != 0 && Orientation(at(i), at(i + 1), at(j)) != 0 &&
                    Orientation(at(j + n - 1), at(j), at(i)) != 0 && Orientation(at(j), at(j + 1), at(i)) != 0)
                    break;
            }
            Sector halves[2];
            for (int h = 0; h < 2; ++h) {
                const size_t from = h == 0 ? i : i + n / 2;
                // Both halves include both chord ends, so n = 70 gives 36 and 36 corners, and n =
                // 71 gives 36 and 37.
                const size_t to = h == 0 ? i + n / 2 : i + n;
                halves[h].room = whole.room;
                for (size_t k = from; k <= to; ++k) {
                    halves[h].points.push_back(at(k));
                    // The last corner of each half starts the chord, a cut with no room wall. The
                    // halves run it opposite ways, so FindSharedEdges pairs them.
                    halves[h].edgeCorners.push_back(k == to ? -1 : whole.edgeCorners[k % n]);
                }
            }
            m_sectors[s] = std::move(halves[0]);
            m_sectors.push_back(std::move(halves[1]));
        }
    }
}

// Finds the sector and edge on the other side of each edge. With sectors all turning the same way,
// neighbours run a shared edge in opposite directions, so the lookup swaps the two ends.
bool CPlanCompiler::FindSharedEdges(const CPlanDescription& plan)
{
    std::map<EdgeKey, std::pair<int, int>> edges;
    for (size_t s = 0; s < m_sectors.size(); ++s) {
        const std::vector<CPlanPoint>& points = m_sectors[s].points;
        for (size_t k = 0; k < points.size(); ++k)
            edges[{points[k], points[(k + 1) % points.size()]}] = {static_cast<int>(s), static_cast<int>(k)};
    }
    m_across.assign(m_sectors.size(), {});
    for (size_t s = 0; s < m_sectors.size(); ++s) {
        const Sector& sector = m_sectors[s];
        const std::vector<CPlanPoint>& points = sector.points;
        m_across[s].assign(points.size(), {-1, -1});
        for (size_t k = 0; k < points.size(); ++k) {
            const auto found = edges.find({points[(k + 1) % points.size()], points[k]});
            if (found == edges.end())
                continue;
            m_across[s][k] = found->second;
            const int corner = sector.edgeCorners[k];
            const CPlanDescription::Room& room = plan.rooms[static_cast<size_t>(sector.room)];
            // A mirror takes its wall from floor to ceiling and leaves no room for an opening. A
            // shared edge is refused even where the two rooms have no height in common.
            if (corner != -1 && room.corners[static_cast<size_t>(corner)].mirror) {
                const int other = m_sectors[static_cast<size_t>(found->second.first)].room;
                return Fail(room.corners[static_cast<size_t>(corner)].line,
                            "the mirror from this corner lies on a wall shared with the room of line " +
                                std::to_string(plan.rooms[static_cast<size_t>(other)].line) +
                                " (a mirror needs a wall of its own)");
            }
        }
    }
    return true;
}

// Divides each edge by height. A room from 0 to 12 beside one from 2 to 10 gets a wall 0 to 2, an
// opening 2 to 10 and a wall 10 to 12; the other gets just the opening. low and high come out the
// same from both sides, so the openings match.
void CPlanCompiler::LayerEdges(const CPlanDescription& plan)
{
    m_layers.assign(m_sectors.size(), {});
    for (size_t s = 0; s < m_sectors.size(); ++s) {
        const Sector& sector = m_sectors[s];
        const CPlanDescription::Room& room = plan.rooms[static_cast<size_t>(sector.room)];
        const size_t n = sector.points.size();
        m_layers[s].resize(n);
        for (size_t k = 0; k < n; ++k) {
            std::vector<Layer>& layers = m_layers[s][k];
            const int corner = sector.edgeCorners[k];
            const int across = m_across[s][k].first;
            if (corner != -1 && room.corners[static_cast<size_t>(corner)].mirror) {
                layers.push_back({room.floor, room.ceiling, Role::MirrorSurface});
            } else if (across != -1) {
                const CPlanDescription::Room& other =
                    plan.rooms[static_cast<size_t>(m_sectors[static_cast<size_t>(across)].room)];
                const int64_t low = std::max(room.floor, other.floor);
                const int64_t high = std::min(room.ceiling, other.ceiling);
                // The rooms have no height in common or just touch: a ceiling at 4 under a floor
                // at 4 gives low = high = 4. An opening would be flat, so both sides get a solid
                // wall.
                if (low >= high) {
                    layers.push_back({room.floor, room.ceiling, Role::Wall});
                } else {
                    if (room.floor < low)
                        layers.push_back({room.floor, low, Role::Wall});
                    layers.push_back({low, high, Role::Opening});
                    if (high < room.ceiling)
                        layers.push_back({high, room.ceiling, Role::Wall});
                }
            } else {
                layers.push_back({room.floor, room.ceiling, Role::Wall});
            }
            // Heights are gathered per plan point over all sectors, so a wall learns of steps made
            // by any room at its ends. WallPieces reads them, so this pass must finish before Emit
            // starts.
            for (const Layer& layer : layers)
                for (const CPlanPoint& p : {sector.points[k], sector.points[(k + 1) % n]}) {
                    m_heights[p].insert(layer.low);
                    m_heights[p].insert(layer.high);
                }
        }
    }
}

// Gives one index for each place, however many polygons meet there, by an exact key in whole
// steps. m_map must be set, as Emit does. An existing vertex keeps the line of its first caller.
int CPlanCompiler::Vertex(const CPlanPoint& point, int64_t y, int line)
{
    const auto key = std::make_tuple(point.x, y, point.z);
    const auto found = m_vertexIndices.find(key);
    if (found != m_vertexIndices.end())
        return found->second;
    const int index = static_cast<int>(m_map->vertices.size());
    m_map->vertices.push_back(CVector(World(point.x), World(y), World(point.z)));
    m_map->vertexLines.push_back(line);
    m_vertexIndices[key] = index;
    return index;
}

std::vector<std::vector<int>> CPlanCompiler::WallPieces(const CPlanPoint& from, const CPlanPoint& to,
                                                      const Layer& layer)
{
    // The corners at each end: every height between the layer's top and bottom at which
    // a polygon beside has a corner, so that polygons meet edge to edge.
    std::vector<int> atTo;     // downwards
    std::vector<int> atFrom;   // upwards
    const std::set<int64_t>& toHeights = m_heights[to];
    // Heights equal to low or high are left out, as the four corners below stand for them. For a
    // layer 0 to 8 with heights 0, 4, 8 and 12, just 4 is added.
    for (auto it = toHeights.rbegin(); it != toHeights.rend(); ++it)
        if (*it > layer.low && *it < layer.high)
            atTo.push_back(Vertex(to, *it, 0));
    for (int64_t y : m_heights[from])
        if (y > layer.low && y < layer.high)
            atFrom.push_back(Vertex(from, y, 0));
    const int topFrom = Vertex(from, layer.high, 0);
    const int topTo = Vertex(to, layer.high, 0);
    const int bottomTo = Vertex(to, layer.low, 0);
    const int bottomFrom = Vertex(from, layer.low, 0);
    // Top edge from `from` to `to`, down the side at `to`, bottom edge back, up the side
    // at `from`: the normal (V0 - V1) x (V2 - V1) points to the left of from -> to, into
    // the sector. A polygon is drawn as a fan from its first corner, which must not lie
    // on a side with corners between its ends; a wall with corners on both sides is cut
    // along its diagonal into two (openings are not drawn and stay whole, as their
    // portals).
    std::vector<int> whole;
    if (atFrom.empty() || layer.role == Role::Opening) {
        whole = {topFrom, topTo};
        whole.insert(whole.end(), atTo.begin(), atTo.end());
        whole.insert(whole.end(), {bottomTo, bottomFrom});
        whole.insert(whole.end(), atFrom.begin(), atFrom.end());
        return {whole};
    }
    // The same polygon begun one corner later. With a corner at height 4 on a 0 to 8 wall the
    // order is (to, 8), (to, 0), (from, 0), (from, 4), (from, 8).
    if (atTo.empty()) {
        whole = {topTo, bottomTo, bottomFrom};
        whole.insert(whole.end(), atFrom.begin(), atFrom.end());
        whole.push_back(topFrom);
        return {whole};
    }
    // The parts meet along the diagonal from topFrom to bottomTo, and each starts at the end of it
    // that lies across from its extra corners.
    std::vector<int> upper{topFrom, topTo};
    upper.insert(upper.end(), atTo.begin(), atTo.end());
    upper.push_back(bottomTo);
    std::vector<int> lower{bottomTo, bottomFrom};
    lower.insert(lower.end(), atFrom.begin(), atFrom.end());
    lower.push_back(topFrom);
    return {upper, lower};
}

// Sets m_map for Vertex during this call only, and sizes the sectors first because EmitSector
// fills its entry through a reference.
void CPlanCompiler::Emit(const CPlanDescription& plan, CMapDescription& map)
{
    m_map = &map;
    map.sectors.resize(m_sectors.size());
    for (size_t s = 0; s < m_sectors.size(); ++s)
        EmitSector(plan, static_cast<int>(s), map);
    // EmitSector adds a portal once, so it is entered here for the sectors on both its sides.
    for (size_t p = 0; p < map.portals.size(); ++p) {
        const CMapDescription::Portal& portal = map.portals[p];
        map.sectors[static_cast<size_t>(portal.frontSector)].portals.push_back(static_cast<int>(p));
        if (portal.backSector != -1)
            map.sectors[static_cast<size_t>(portal.backSector)].portals.push_back(static_cast<int>(p));
    }
    map.texelsPerUnit = plan.texelsPerUnit;
    map.ambientColor = plan.ambientColor;
    map.lights = plan.lights;
    map.hasStart = plan.hasStart;
    map.start = plan.start;
    map.startLine = plan.startLine;
    m_map = nullptr;
}

// Splits a floor or ceiling outline into pieces that can each be drawn as a fan from the first
// corner without triangles of no area.
std::vector<std::vector<int>> CPlanCompiler::FlatPieces(const std::vector<CPlanPoint>& points)
{
    const size_t n = points.size();
    auto at = [&](size_t k) -> const CPlanPoint& { return points[k % n]; };
    // Whether a side (a run of points on one line) starts at each true corner and holds
    // points between its ends.
    std::vector<bool> corner(n);
    for (size_t k = 0; k < n; ++k)
        corner[k] = Orientation(at(k + n - 1), at(k), at(k + 1)) != 0;
    // A corner with true corners on both sides can start a fan of the whole outline. For (0, 0),
    // (4, 0), (8, 0), (8, 8), (0, 8), point 1 is straight, which rules out 0 and 2; the piece
    // reads 3, 4, 0, 1, 2.
    for (size_t k = 0; k < n; ++k)
        if (corner[k] && corner[(k + 1) % n] && corner[(k + n - 1) % n]) {
            std::vector<int> whole;
            for (size_t i = 0; i < n; ++i)
                whole.push_back(static_cast<int>((k + i) % n));
            return {whole};
        }
    // Every true corner has a side with points on it: fans round a point inside, each
    // less than half a turn (-1 stands for that point).
    double cx = 0.0, cz = 0.0;
    for (const CPlanPoint& p : points) {
        cx += double(p.x) / double(n);
        cz += double(p.z) / double(n);
    }
    auto turns = [&](const CPlanPoint& a, const CPlanPoint& b) {
        return (double(a.x) - cx) * (double(b.z) - cz) - (double(a.z) - cz) * (double(b.x) - cx) > 0.0;
    };
    std::vector<std::vector<int>> pieces;
    // Takes points while the next is less than half a turn from start. For a square with a point
    // in the middle of each side, 0 to 4 is exactly half a turn and fails, so the pieces run 0 to
    // 3, 3 to 6 and 6 to 8, which wraps to 0.
    for (size_t start = 0; start < n;) {
        size_t end = start + 1;
        while (end < n && turns(at(start), at(end + 1)))
            ++end;
        std::vector<int> piece{-1};
        for (size_t k = start; k <= end; ++k)
            piece.push_back(static_cast<int>(k % n));
        pieces.push_back(piece);
        start = end;
    }
    return pieces;
}

void CPlanCompiler::EmitSector(const CPlanDescription& plan, int s, CMapDescription& map)
{
    const Sector& sector = m_sectors[static_cast<size_t>(s)];
    const CPlanDescription::Room& room = plan.rooms[static_cast<size_t>(sector.room)];
    CMapDescription::Sector& out = map.sectors[static_cast<size_t>(s)];
    out.line = room.line;
    out.portalsLine = room.line;
    const float size = plan.textureSize;
    const size_t n = sector.points.size();

    // Floor counter-clockwise seen from above, normal up; the ceiling the other way round.
    const std::vector<std::vector<int>> pieces = FlatPieces(sector.points);
    // The middle vertex of the floor and of the ceiling, made at the first -1 and shared by the
    // other pieces of that level.
    int middle[2] = {-1, -1};
    for (const bool ceiling : {false, true}) {
        const int64_t y = ceiling ? room.ceiling : room.floor;
        for (std::vector<int> piece : pieces) {
            // The first corner stays, as FlatPieces chose it to fan from: 3, 4, 0, 1, 2 becomes 3,
            // 2, 1, 0, 4.
            if (ceiling)
                std::reverse(piece.begin() + 1, piece.end());
            CMapDescription::Polygon polygon;
            polygon.texture = ceiling ? room.ceilingTexture : room.floorTexture;
            polygon.line = room.line;
            for (int k : piece) {
                if (k == -1 && middle[ceiling] == -1) {
                    double cx = 0.0, cz = 0.0;
                    for (const CPlanPoint& p : sector.points) {
                        cx += double(p.x) / double(n);
                        cz += double(p.z) / double(n);
                    }
                    // Added without Vertex, whose keys are whole steps, as the average of the
                    // corners need not fall on one. It is the same average FlatPieces turned its
                    // fans round.
                    middle[ceiling] = static_cast<int>(map.vertices.size());
                    map.vertices.push_back(CVector(float(cx / CPlanPoint::kStepsPerUnit), World(y),
                                                   float(cz / CPlanPoint::kStepsPerUnit)));
                    map.vertexLines.push_back(room.line);
                }
                const int vertex = k == -1 ? middle[ceiling] : Vertex(sector.points[static_cast<size_t>(k)], y, room.line);
                const CVector& v = map.vertices[static_cast<size_t>(vertex)];
                // Taken from world x and z, so the pattern runs on across the cuts between a
                // room's sectors.
                polygon.corners.push_back({vertex, v.x / size, v.z / size});
            }
            out.polygons.push_back(std::move(polygon));
        }
    }

    for (size_t k = 0; k < n; ++k) {
        const CPlanPoint& from = sector.points[k];
        const CPlanPoint& to = sector.points[(k + 1) % n];
        const int corner = sector.edgeCorners[k];
        const CPlanDescription::Corner* wall =
            corner == -1 ? nullptr : &room.corners[static_cast<size_t>(corner)];
        const int line = wall != nullptr ? wall->line : room.line;
        // u runs along the edge's line from where it crosses the axis across it, so that
        // it goes on unbroken from one sector's wall to the next on the same line.
        const Line direction(from, to);
        // Dividing Along by step leaves world units over texture size. From (0, 3) to (4, 5) Along
        // goes from 3 to 13, and 10 / sqrt(5) = 4.47 is the edge's length in steps.
        const double step = std::sqrt(double(direction.dx * direction.dx + direction.dz * direction.dz)) *
                            double(CPlanPoint::kStepsPerUnit) * double(size);
        const std::pair<int, int> across = m_across[static_cast<size_t>(s)][k];
        for (const Layer& layer : m_layers[static_cast<size_t>(s)][k]) {
            for (const std::vector<int>& corners : WallPieces(from, to, layer)) {
                CMapDescription::Polygon polygon;
                polygon.role = layer.role;
                polygon.line = line;
                polygon.texture = wall != nullptr ? wall->texture : room.wallTexture;
                // wall is not null here, as LayerEdges gives this role just to edges that have a
                // room corner.
                if (layer.role == Role::MirrorSurface)
                    polygon.alpha = wall->alpha;
                for (int vertex : corners) {
                    const CVector& v = map.vertices[static_cast<size_t>(vertex)];
                    // Each corner stands above from or to. The floats compare exactly, as Vertex
                    // made them with World from the same steps.
                    const bool atFrom = v.x == World(from.x) && v.z == World(from.z);
                    polygon.corners.push_back(
                        {vertex, float(double(direction.Along(atFrom ? from : to)) / step), v.y / size});
                }
                const int index = static_cast<int>(out.polygons.size());
                out.polygons.push_back(std::move(polygon));
                // WallPieces may cut a mirror wall in two; each piece then becomes a mirror of its
                // own, tied to its polygon by index.
                if (layer.role == Role::MirrorSurface) {
                    CMapDescription::Portal mirror;
                    mirror.corners = corners;
                    mirror.frontSector = s;
                    mirror.mirror = true;
                    mirror.surfacePolygon = index;
                    mirror.line = line;
                    map.portals.push_back(std::move(mirror));
                } else if (layer.role == Role::Opening && across.first > s) {
                    // Both sectors keep an opening polygon, but the one with the lower number adds
                    // the portal, so there is one and not two. Its corners turn as the polygon in
                    // s does, with the normal into the front sector.
                    CMapDescription::Portal portal;
                    portal.corners = corners;
                    portal.frontSector = s;
                    portal.backSector = across.first;
                    portal.line = line;
                    map.portals.push_back(std::move(portal));
                }
            }
        }
    }
}

bool CPlanCompiler::CheckLimits(const CMapDescription& map)
{
    using Reader = CMapFileReader;
    if (map.vertices.size() > static_cast<size_t>(Reader::kMaxVertices))
        return Fail(1, "the plan makes more than " + std::to_string(Reader::kMaxVertices) + " vertices");
    if (map.sectors.size() > static_cast<size_t>(Reader::kMaxSectors))
        return Fail(1, "the plan makes more than " + std::to_string(Reader::kMaxSectors) + " sectors");
    if (map.portals.size() > static_cast<size_t>(Reader::kMaxPortals))
        return Fail(1, "the plan makes more than " + std::to_string(Reader::kMaxPortals) + " portals and mirrors");
    size_t polygons = 0;
    size_t corners = 0;
    for (const CMapDescription::Sector& sector : map.sectors) {
        polygons += sector.polygons.size();
        if (sector.polygons.size() > static_cast<size_t>(Reader::kMaxPolygonsPerSector) ||
            sector.portals.size() > static_cast<size_t>(Reader::kMaxPortalsPerSector))
            return Fail(sector.line, "a sector of this room has more than " +
                                         std::to_string(Reader::kMaxPolygonsPerSector) +
                                         " polygons or portals (too many rooms or steps border it)");
        for (const CMapDescription::Polygon& polygon : sector.polygons) {
            corners += polygon.corners.size();
            // Each height in m_heights strictly inside a wall's layer can add a corner at that
            // end, so a wall of four corners grows with the steps that meet there.
            if (polygon.corners.size() > static_cast<size_t>(Reader::kMaxCorners))
                return Fail(polygon.line, "a polygon of this wall has more than " +
                                              std::to_string(Reader::kMaxCorners) +
                                              " corners (too many rooms or steps meet at its ends)");
        }
    }
    // Tested after the loop, so a fault that can be tied to one room is reported before the
    // totals.
    if (polygons > static_cast<size_t>(Reader::kMaxPolygons) || corners > static_cast<size_t>(Reader::kMaxTotalCorners))
        return Fail(1, "the plan makes more than " + std::to_string(Reader::kMaxPolygons) + " polygons or " +
                           std::to_string(Reader::kMaxTotalCorners) + " corners in all");
    return true;
}
