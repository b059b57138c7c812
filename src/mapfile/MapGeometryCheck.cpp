/*
 * Decides whether the geometry of a map description is usable and stops at the first fault with
 * one message that names its line. Check runs the steps: distinct vertices, then each sector's
 * polygons, shape and closure, then the portals, and last the checks that span the whole map. The
 * polygon step yields one unit normal per polygon, and the sector step proves that it points
 * inwards, which the later steps rely on. m_vertices and m_polygonPortals are shared by the steps
 * and refilled on each run. Indices are used unchecked, so they must be in range beforehand.
 */
#include "mapfile/MapGeometryCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <utility>

#include "geometry/BoundingBox.h"
#include "geometry/BoxTree.h"
#include "geometry/Polygon.h"
#include "geometry/SegmentProbe.h"
#include "mapfile/SectorClosure.h"

namespace {

// The plane normal the engine derives (CPolygon and CPortal ComputePlane): the first
// corner triple whose cross product is long enough, normalised.
constexpr float kMinPlaneCrossSquared = 0.00001f;

// Tries the triples in list order without wrapping past the last corner, and leaves normal
// untouched on false. The corners run clockwise as seen from the side the normal points to:
// (0,0,0), (1,0,0), (1,1,0) give (-1,0,0) x (0,1,0) = (0,0,-1). Reversing the list therefore flips
// the normal.
bool PlaneNormal(const std::vector<CVertex>& vertices, const std::vector<int>& corners, CVector& normal)
{
    for (size_t i = 0; i + 2 < corners.size(); ++i) {
        const CVector& p1 = vertices[static_cast<size_t>(corners[i + 1])].position;
        const CVector e = vertices[static_cast<size_t>(corners[i])].position.Subtract(p1);
        const CVector c = vertices[static_cast<size_t>(corners[i + 2])].position.Subtract(p1);
        CVector m = e.Cross(c);
        // The limit is on the squared length, so the cross product must be longer than about
        // 0.0032. Skipping short ones lets a polygon begin with corners on one line and still get
        // its plane from a later triple.
        if (m.LengthSquared() > kMinPlaneCrossSquared) {
            m.Normalize();
            normal = m;
            return true;
        }
    }
    return false;
}

std::vector<int> CornerVertices(const CMapDescription::Polygon& polygon)
{
    std::vector<int> corners;
    for (const CMapDescription::Corner& corner : polygon.corners)
        corners.push_back(corner.vertex);
    return corners;
}

// True when b lists the corners of a in the same cyclic order, either way round.
bool SameCycle(const std::vector<int>& a, const std::vector<int>& b)
{
    const size_t n = a.size();
    if (b.size() != n)
        return false;
    // Lines the two lists up at a[0], so a must not be empty. Only the first match in b is tried,
    // which is enough while no vertex occurs twice in it.
    const size_t start = static_cast<size_t>(std::find(b.begin(), b.end(), a[0]) - b.begin());
    if (start == n)
        return false;
    bool forward = true;
    bool backward = true;
    for (size_t k = 0; k < n; ++k) {
        forward = forward && b[(start + k) % n] == a[k];
        // Adding n before subtracting k keeps the unsigned index from wrapping below zero. With a
        // = 4 5 6 7 and b = 6 5 4 7, start is 2 and the backward walk reads b at 2, 1, 0, 3, which
        // gives 4 5 6 7, a match the other way round.
        backward = backward && b[(start + n - k) % n] == a[k];
    }
    return forward || backward;
}

std::string Units(float value)
{
    // Three significant digits are enough for a message: 0.0123456 prints as 0.0123 and 12345 as
    // 1.23e+04.
    char text[32];
    std::snprintf(text, sizeof(text), "%.3g", static_cast<double>(value));
    return text;
}

std::string PolygonName(int sector, int polygon)
{
    return "polygon " + std::to_string(polygon) + " of sector " + std::to_string(sector);
}

} // namespace

// Returns false so that a check can report and give up in one statement. A second call would
// replace the first message, so callers must pass the false on at once.
bool CMapGeometryCheck::Fail(int line, const std::string& what)
{
    m_error = m_fileName + ":" + std::to_string(line) + ": " + what;
    return false;
}

bool CMapGeometryCheck::Check(const CMapDescription& map)
{
    m_error.clear();
    // The positions are copied into CVertex records because the plane and lightmap code take
    // vertices in that form. assign also drops whatever an earlier run left behind.
    m_vertices.assign(map.vertices.size(), CVertex());
    for (size_t i = 0; i < map.vertices.size(); ++i)
        m_vertices[i].position = map.vertices[i];
    if (!CheckDistinctVertices(map))
        return false;

    std::vector<std::vector<CVector>> normals(map.sectors.size());
    CSectorClosure closure(kFlatTolerance);
    for (size_t s = 0; s < map.sectors.size(); ++s) {
        normals[s].resize(map.sectors[s].polygons.size());
        for (size_t i = 0; i < map.sectors[s].polygons.size(); ++i)
            if (!CheckPolygon(map, static_cast<int>(s), static_cast<int>(i), normals[s][i]))
                return false;
        // Needs the normals of all polygons of this sector, so it can only run after the loop
        // above has finished.
        if (!CheckSector(map, static_cast<int>(s), normals[s]))
            return false;
        int polygon = 0;
        int corner = 0;
        if (!closure.FindOpenEdge(m_vertices, map.sectors[s], polygon, corner)) {
            const CMapDescription::Polygon& open = map.sectors[s].polygons[static_cast<size_t>(polygon)];
            // The last corner's edge leads back to corner 0: in a polygon of four corners, corner
            // 3 is followed by (3 + 1) % 4 = 0.
            const size_t next = (static_cast<size_t>(corner) + 1) % open.corners.size();
            return Fail(open.line, "sector " + std::to_string(s) + " is not closed: the edge of " +
                                       PolygonName(static_cast<int>(s), polygon) + " from vertex " +
                                       std::to_string(open.corners[static_cast<size_t>(corner)].vertex) +
                                       " to vertex " + std::to_string(open.corners[next].vertex) +
                                       " borders no other polygon of the sector along all its length");
        }
    }
    // -1 marks a polygon that no portal or mirror has taken yet. The assign below resets every
    // entry, since resize alone would keep the owners from an earlier run.
    m_polygonPortals.resize(map.sectors.size());
    for (size_t s = 0; s < map.sectors.size(); ++s)
        m_polygonPortals[s].assign(map.sectors[s].polygons.size(), -1);
    for (size_t p = 0; p < map.portals.size(); ++p)
        if (!CheckPortal(map, static_cast<int>(p), normals))
            return false;
    // The order matters for the first of these, which reads the owners that the portal loop has
    // just filled in. The && chain stops at the first failure, so its message is the one that
    // stays.
    return CheckPortalPolygons(map) && CheckStart(map, normals) && CheckSectorsApart(map, normals) &&
           CheckLightmaps(map);
}

// Sorts the vertex numbers by position, which brings equal places side by side without comparing
// every pair. The comparison is exact: vertices that are merely close together pass.
bool CMapGeometryCheck::CheckDistinctVertices(const CMapDescription& map)
{
    std::vector<int> order(map.vertices.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    auto place = [&](int i) {
        const CVector& p = map.vertices[static_cast<size_t>(i)];
        return std::make_tuple(p.x, p.y, p.z);
    };
    // Ties are broken by vertex number, so each run of equal places starts with its lowest number,
    // the one the message tells the user to keep.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return place(a) < place(b) || (place(a) == place(b) && a < b); });
    // Of every run of vertices at one place, the second is the first repeat in the file.
    int first = -1;
    int repeat = -1;
    // Only the second member of a run counts, and k < 2 keeps the look two places back inside the
    // array. If vertices 2, 5, 7 share one place and 3, 4 another, the candidates are 5 and 4; the
    // lower wins, and vertex 4 is reported as a repeat of 3.
    for (size_t k = 1; k < order.size(); ++k)
        if (place(order[k]) == place(order[k - 1]) && (k < 2 || place(order[k - 1]) != place(order[k - 2])) &&
            (repeat == -1 || order[k] < repeat)) {
            first = order[k - 1];
            repeat = order[k];
        }
    if (repeat == -1)
        return true;
    const size_t line = static_cast<size_t>(repeat);
    return Fail(line < map.vertexLines.size() ? map.vertexLines[line] : 0,
                "vertex " + std::to_string(repeat) + " is at the same place as vertex " + std::to_string(first) +
                    " (use vertex " + std::to_string(first) + " for both)");
}

// The tests build on each other: distinct neighbours, then a plane, then flatness against it, then
// convexity within it. On success normal holds the unit normal that the sector, portal and overlap
// checks use.
bool CMapGeometryCheck::CheckPolygon(const CMapDescription& map, int sector, int polygon, CVector& normal)
{
    const CMapDescription::Polygon& record =
        map.sectors[static_cast<size_t>(sector)].polygons[static_cast<size_t>(polygon)];
    const std::string name = PolygonName(sector, polygon);
    const std::vector<int> corners = CornerVertices(record);
    const size_t n = corners.size();
    // The index wraps, so at(n) is corner 0 and the loops below cover the closing edge without a
    // special case.
    auto at = [&](size_t k) -> const CVector& { return m_vertices[static_cast<size_t>(corners[k % n])].position; };
    // Places are already known to differ between vertices, so a hit here chiefly means that one
    // vertex is listed twice in a row. It also ensures that no edge has zero length when it is
    // normalised below.
    for (size_t k = 0; k < n; ++k)
        if (at(k + 1).Subtract(at(k)).LengthSquared() <= 0.0f)
            return Fail(record.line, name + ": corners " + std::to_string(k) + " and " + std::to_string((k + 1) % n) +
                                         " are at the same place");
    // Fewer than three corners never form a triple, so such a polygon fails here at the latest.
    if (!PlaneNormal(m_vertices, corners, normal))
        return Fail(record.line, name + ": its corners lie on one line (or it is too small to have a plane)");
    for (size_t k = 0; k < n; ++k) {
        // The normal has length 1, so this is the signed distance in map units from the plane
        // through corner 0, directly comparable with the tolerance.
        const float off = at(k).Subtract(at(0)).Dot(normal);
        if (std::fabs(off) > kFlatTolerance)
            return Fail(record.line, name + " is not flat: corner " + std::to_string(k) + " lies " + Units(off) +
                                         " units off the plane of its first corners");
    }
    // Convex, and wound like its first corners: every corner on the inner side of every
    // edge line, where (edge x (corner - edge start)) . normal is at most 0.
    for (size_t e = 0; e < n; ++e) {
        // Normalising makes the result below a distance instead of one scaled by the edge length.
        // For an edge from (0,0,0) to (2,0,0) and normal (0,0,-1), a corner at (1,-0.5,0) comes
        // out 0.5 outside; with the raw edge it would be 1.
        CVector edge = at(e + 1).Subtract(at(e));
        edge.Normalize();
        for (size_t k = 0; k < n; ++k) {
            const float outside = edge.Cross(at(k).Subtract(at(e))).Dot(normal);
            if (outside > kFlatTolerance)
                return Fail(record.line, name + " is not convex: corner " + std::to_string(k) + " lies " +
                                             Units(outside) + " units outside its edge from corner " +
                                             std::to_string(e) + " to " + std::to_string((e + 1) % n));
        }
    }
    return true;
}

// Measures every corner of the sector against the plane of each polygon. With inward normals, a
// convex sector has all its corners on or in front of every plane.
bool CMapGeometryCheck::CheckSector(const CMapDescription& map, int sector, const std::vector<CVector>& normals)
{
    const CMapDescription::Sector& record = map.sectors[static_cast<size_t>(sector)];
    std::vector<int> used;
    for (const CMapDescription::Polygon& polygon : record.polygons)
        for (const CMapDescription::Corner& corner : polygon.corners)
            used.push_back(corner.vertex);
    // Neighbouring polygons share corners, so the duplicates are removed to measure each vertex
    // once per plane.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());

    for (size_t i = 0; i < record.polygons.size(); ++i) {
        const CMapDescription::Polygon& polygon = record.polygons[i];
        const CVector& origin = m_vertices[static_cast<size_t>(polygon.corners[0].vertex)].position;
        // Both start at 0 because the polygon's own first corner lies in the plane, at distance 0.
        // lowestVertex stays -1 until some corner lies behind it.
        float lowest = 0.0f;
        float highest = 0.0f;
        int lowestVertex = -1;
        for (int vertex : used) {
            const float d = m_vertices[static_cast<size_t>(vertex)].position.Subtract(origin).Dot(normals[i]);
            if (d < lowest) {
                lowest = d;
                lowestVertex = vertex;
            }
            highest = std::max(highest, d);
        }
        const std::string name = PolygonName(sector, static_cast<int>(i));
        // The four outcomes are told apart in this order. In a cube of side 4, a floor that faces
        // inwards gives distances from 0 to 4 and passes; listed the other way round it gives -4
        // to 0 and is reported as facing out. Corners on both sides mean that the sector is not
        // convex, and corners on neither mean that it has no depth, which has to be tested first
        // because the next test would let it pass.
        if (highest <= kFlatTolerance && lowest >= -kFlatTolerance)
            return Fail(record.line, "sector " + std::to_string(sector) + " is flat: all its corners lie in the plane "
                                                                          "of " + name);
        if (lowest >= -kFlatTolerance)
            continue;
        if (highest <= kFlatTolerance)
            return Fail(polygon.line, name + " faces out of its sector: its normal must point inwards (list its "
                                             "corners the other way round)");
        return Fail(polygon.line, "sector " + std::to_string(sector) + " is not convex: vertex " +
                                      std::to_string(lowestVertex) + " lies " + Units(-lowest) + " units behind " +
                                      name);
    }
    return true;
}

// Ties a portal to the polygons it lies in: one of the front sector and, unless it is a mirror,
// one of the back sector. It claims those polygons and uses their inward normals to prove which
// side each sector is on.
bool CMapGeometryCheck::CheckPortal(const CMapDescription& map, int portal,
                                    const std::vector<std::vector<CVector>>& normals)
{
    const CMapDescription::Portal& record = map.portals[static_cast<size_t>(portal)];
    const std::string name = (record.mirror ? "mirror " : "portal ") + std::to_string(portal);
    CVector normal;
    // Success also means at least three corners, which SameCycle depends on when it reads the
    // first one.
    if (!PlaneNormal(m_vertices, record.corners, normal))
        return Fail(record.line, name + ": its corners lie on one line");

    // The polygon of a sector that the portal lies in: the mirror's surface, or an
    // opening with the same corners.
    auto findPolygon = [&](int sector) -> int {
        const CMapDescription::Sector& s = map.sectors[static_cast<size_t>(sector)];
        // A mirror names its surface, so only that polygon is compared; a portal names just the
        // sectors, so their openings are searched.
        if (record.mirror)
            return SameCycle(record.corners, CornerVertices(s.polygons[static_cast<size_t>(record.surfacePolygon)]))
                       ? record.surfacePolygon
                       : -1;
        for (size_t i = 0; i < s.polygons.size(); ++i)
            if (s.polygons[i].role == CMapDescription::Role::Opening &&
                SameCycle(record.corners, CornerVertices(s.polygons[i])))
                return static_cast<int>(i);
        return -1;
    };

    const int front = findPolygon(record.frontSector);
    if (front == -1)
        return Fail(record.line,
                    name + ": its corners, in this order, match no " + (record.mirror ? "surface" : "opening") +
                        " polygon of sector " + std::to_string(record.frontSector));
    // The polygon is claimed before the direction is tested, so a second portal in the same
    // opening is reported as such whichever way its corners run.
    if (!TakePolygon(record.line, name, portal, record.frontSector, front))
        return false;
    const CVector& frontNormal = normals[static_cast<size_t>(record.frontSector)][static_cast<size_t>(front)];
    // SameCycle accepts both directions, so the winding is settled here. The front polygon's
    // normal points into the front sector, and the portal's must point to the same side; the sign
    // alone decides, as both come from the same corners.
    if (normal.Dot(frontNormal) <= 0.0f)
        return Fail(record.line, name + ": its normal points away from its front sector " +
                                     std::to_string(record.frontSector) + " (list its corners the other way round)");
    // A mirror has no sector behind it, so its back sector must not be looked up.
    if (record.mirror)
        return true;
    const int back = findPolygon(record.backSector);
    if (back == -1)
        return Fail(record.line, name + ": its corners, in this order, match no opening polygon of sector " +
                                     std::to_string(record.backSector));
    // If the back sector is the front sector, the search finds the same opening again, and this
    // call fails because the first one took it.
    if (!TakePolygon(record.line, name, portal, record.backSector, back))
        return false;
    const CVector& backNormal = normals[static_cast<size_t>(record.backSector)][static_cast<size_t>(back)];
    // Seen from the back sector, inwards is the opposite direction, so here the dot product has to
    // be negative.
    if (normal.Dot(backNormal) >= 0.0f)
        return Fail(record.line, name + ": sector " + std::to_string(record.backSector) +
                                     " lies on the same side of it as its front sector " +
                                     std::to_string(record.frontSector));
    return true;
}

// Records portal as the owner of the polygon, or fails if it has one. Owners are never replaced,
// so each polygon holds at most one portal or mirror.
bool CMapGeometryCheck::TakePolygon(int line, const std::string& name, int portal, int sector, int polygon)
{
    int& owner = m_polygonPortals[static_cast<size_t>(sector)][static_cast<size_t>(polygon)];
    if (owner != -1)
        return Fail(line, name + " lies in " + PolygonName(sector, polygon) + ", where portal or mirror " +
                              std::to_string(owner) + " lies already");
    owner = portal;
    return true;
}

// The reverse of the portal check: each opening and mirror polygon must have been claimed. It can
// only run once every portal has been through CheckPortal, or unclaimed polygons would be reported
// too early.
bool CMapGeometryCheck::CheckPortalPolygons(const CMapDescription& map)
{
    for (size_t s = 0; s < map.sectors.size(); ++s)
        for (size_t i = 0; i < map.sectors[s].polygons.size(); ++i) {
            const CMapDescription::Polygon& polygon = map.sectors[s].polygons[i];
            if (polygon.role == CMapDescription::Role::Wall || m_polygonPortals[s][i] != -1)
                continue;
            const std::string name = PolygonName(static_cast<int>(s), static_cast<int>(i));
            if (polygon.role == CMapDescription::Role::Opening)
                return Fail(polygon.line, name + " is an opening, but no portal lies in it (make it a wall, or "
                                                 "add the portal)");
            return Fail(polygon.line, name + " is a mirror polygon, but no mirror has it as its surface (make it "
                                             "a wall, or add the mirror)");
        }
    return true;
}

// Tests the point against every plane of the sector, which is enough only because the sector is
// convex and its normals point inwards. A positive margin shrinks the sector and a negative one
// grows it: a point 0.3 behind a wall is outside at margin 0 but inside at -0.5.
bool CMapGeometryCheck::Inside(const CMapDescription& map, int sector, const std::vector<CVector>& normals,
                               const CVector& point, float margin) const
{
    const CMapDescription::Sector& record = map.sectors[static_cast<size_t>(sector)];
    for (size_t i = 0; i < record.polygons.size(); ++i) {
        const CVector& origin = m_vertices[static_cast<size_t>(record.polygons[i].corners[0].vertex)].position;
        if (point.Subtract(origin).Dot(normals[i]) < margin)
            return false;
    }
    return true;
}

bool CMapGeometryCheck::CheckStart(const CMapDescription& map, const std::vector<std::vector<CVector>>& normals)
{
    if (!map.hasStart)
        return true;
    // The margin is 0, so a start exactly on a wall or in an opening still counts as inside.
    for (size_t s = 0; s < map.sectors.size(); ++s)
        if (Inside(map, static_cast<int>(s), normals[s], map.start.position, 0.0f))
            return true;
    const CVector& p = map.start.position;
    return Fail(map.startLine, "the start (" + Units(p.x) + ", " + Units(p.y) + ", " + Units(p.z) +
                                   ") lies outside every sector");
}

bool CMapGeometryCheck::CheckSectorsApart(const CMapDescription& map,
                                          const std::vector<std::vector<CVector>>& normals)
{
    // A sector whose middle lies inside another sector shares space with it. The boxes of
    // the sectors find the few that can hold a given middle.
    const size_t count = map.sectors.size();
    std::vector<CBoundingBox> boxes(count);
    std::vector<CVector> middles(count);
    std::vector<int> ids(count);
    std::vector<std::vector<int>> used(count);
    for (size_t s = 0; s < count; ++s) {
        for (const CMapDescription::Polygon& polygon : map.sectors[s].polygons)
            for (const CMapDescription::Corner& corner : polygon.corners)
                used[s].push_back(corner.vertex);
        // Without this, a vertex shared by many polygons would weigh more and pull the middle
        // towards it.
        std::sort(used[s].begin(), used[s].end());
        used[s].erase(std::unique(used[s].begin(), used[s].end()), used[s].end());
        // Summed in double so that adding many large coordinates does not round the middle away
        // from its place.
        double sum[3] = {0.0, 0.0, 0.0};
        for (int vertex : used[s]) {
            const CVector& p = m_vertices[static_cast<size_t>(vertex)].position;
            boxes[s].Include(p);
            sum[0] += p.x;
            sum[1] += p.y;
            sum[2] += p.z;
        }
        // The average of the corners of a convex sector with depth lies strictly inside it, which
        // makes it a fair point to test against the other sectors.
        const double n = static_cast<double>(used[s].size());
        middles[s] = CVector(static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n),
                             static_cast<float>(sum[2] / n));
        ids[s] = static_cast<int>(s);
    }
    CBoxTree tree;
    tree.Build(boxes.data(), ids.data(), static_cast<int>(count));
    // The tree holds one box per sector, so count entries leave room for all of them to be found.
    std::vector<int> found(count);
    int overlap = -1;
    int overlapped = -1;
    for (size_t s = 0; s < count; ++s) {
        const CSegmentProbe probe(middles[s], CVector(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, kFlatTolerance);
        const int hits = tree.Find(probe, found.data());
        for (int h = 0; h < hits; ++h) {
            const int other = found[static_cast<size_t>(h)];
            // A sector always holds its own middle and has to be skipped. A box can reach beyond
            // its sector, so a hit only proposes a candidate and Inside decides. The positive
            // margin leaves out a middle that barely touches a wall.
            if (other == static_cast<int>(s) ||
                !Inside(map, other, normals[static_cast<size_t>(other)], middles[s], kFlatTolerance))
                continue;
            bool whole = true;
            // The negative margin counts corners that lie on the outer sector's walls as inside,
            // so a sector that fills a corner of another is still recognised as contained.
            for (int vertex : used[s])
                whole = whole && Inside(map, other, normals[static_cast<size_t>(other)],
                                        m_vertices[static_cast<size_t>(vertex)].position, -kFlatTolerance);
            if (whole)
                return Fail(map.sectors[s].line, "sector " + std::to_string(s) + " lies inside sector " +
                                                     std::to_string(other) + " (sectors must not overlap)");
            // A partial overlap is only remembered, because a sector that lies wholly inside
            // another is the clearer report. If sector 2 overlaps 5 and sector 7 lies inside 3,
            // the message is about 7; without such a case, the first overlap found is reported
            // after the loop.
            if (overlap == -1) {
                overlap = static_cast<int>(s);
                overlapped = other;
            }
        }
    }
    if (overlap == -1)
        return true;
    return Fail(map.sectors[static_cast<size_t>(overlap)].line,
                "sector " + std::to_string(overlap) + " overlaps sector " + std::to_string(overlapped) +
                    ": its middle lies inside it (sectors must not overlap)");
}

// Lays out each polygon's lightmap to learn its size, and holds it to a limit per side and a limit
// for the whole map.
bool CMapGeometryCheck::CheckLightmaps(const CMapDescription& map)
{
    long total = 0;
    for (size_t s = 0; s < map.sectors.size(); ++s) {
        for (size_t i = 0; i < map.sectors[s].polygons.size(); ++i) {
            const CMapDescription::Polygon& record = map.sectors[s].polygons[i];
            // Openings are left out of the count; walls and mirror surfaces are measured.
            if (record.role == CMapDescription::Role::Opening)
                continue;
            // A temporary polygon is filled with the same vertex numbers so that the size comes
            // from the polygon code itself and not from a second formula that could drift from it.
            CPolygon polygon;
            polygon.Allocate(static_cast<int>(record.corners.size()), nullptr);
            for (size_t k = 0; k < record.corners.size(); ++k)
                polygon.SetCornerVertex(static_cast<int>(k), record.corners[k].vertex);
            int width = 0;
            int height = 0;
            polygon.ComputeLightmapAxes(m_vertices.data(), map.texelsPerUnit, width, height);
            const std::string name = PolygonName(static_cast<int>(s), static_cast<int>(i));
            // Zero axes: no corner could lay the lightmap out within the polygon code's own cap.
            const bool tooLarge = polygon.lightmapAxisU.LengthSquared() <= 0.0f || width > kMaxLightmapSide ||
                                  height > kMaxLightmapSide;
            if (tooLarge)
                return Fail(record.line, name + " needs a lightmap larger than " + std::to_string(kMaxLightmapSide) +
                                             " x " + std::to_string(kMaxLightmapSide) +
                                             " texels (lower texels-per-unit or split the polygon)");
            // Both sides have passed the limit above, and the sum is tested after each polygon, so
            // it never grows far past the total allowed. The line reported is that of the polygon
            // that crosses the limit, which need not be the largest: a 200 x 100 lightmap adds
            // just 20000 texels but may be the one that tips it over.
            total += static_cast<long>(width) * height;
            if (total > kMaxLightmapTexels)
                return Fail(record.line, "the lightmaps up to " + name + " need more than " +
                                             std::to_string(kMaxLightmapTexels) +
                                             " texels in all (lower texels-per-unit)");
        }
    }
    return true;
}
