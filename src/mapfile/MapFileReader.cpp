/*
 * Parses map text line by line into a local description, then checks that its indices name things
 * that exist. Read takes each line, ReadStatement picks a handler by the first word, and the
 * handler appends to the description; polygons and portal lists go to the latest sector. While
 * reading, indices are held only to fixed limits, since they may name items further down;
 * CheckReferences compares them with the real counts at the end. Handlers leave their fault in
 * line.problem for ReadLine to report, while the reference checks call Fail themselves.
 */
#include "mapfile/MapFileReader.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "mapfile/MapSettingsReader.h"
#include "mapfile/StatementLine.h"

namespace {

constexpr const char* kHeaderKeyword = "orvane-map";

} // namespace

// The result is false every time, so a caller can record the fault and leave in one return
// statement.
bool CMapFileReader::Fail(int line, const std::string& what)
{
    m_error = m_fileName + ":" + std::to_string(line) + ": " + what;
    return false;
}

std::string CMapFileReader::TooLargeText()
{
    // Shifting by 20 bits divides by 1048576 and drops any fraction, so a limit of 4194304 bytes
    // would read 4 MiB.
    return "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
}

bool CMapFileReader::Read(const char* text, size_t size, CMapDescription& description)
{
    // All state of an earlier read is reset, the totals included, so one reader can take several
    // texts in turn.
    m_error.clear();
    m_sawHeader = false;
    m_settings = CMapSettingsReader();
    m_polygonTotal = 0;
    m_cornerTotal = 0;
    if (size > kMaxFileBytes)
        return Fail(1, TooLargeText());

    CMapDescription out;
    CStatementLine line;
    size_t begin = 0;
    while (begin < size) {
        // Nothing else in the loop changes begin: Take has to move it past the line it took, or
        // the loop would not end.
        if (!line.Take(text, size, begin, kMaxLineLength))
            return Fail(line.number, line.problem);
        // A line without words is skipped here, which also lets ReadStatement take the first word
        // without testing for one.
        if (!line.words.empty() && !ReadLine(line, out))
            return false;
    }
    const int last = std::max(line.number, 1);
    // The missing header is tested first, so an empty text is called empty instead of being blamed
    // for lacking a setting.
    if (!m_sawHeader)
        return Fail(last, std::string("the file is empty: expected '") + kHeaderKeyword + " 1'");
    if (!m_settings.SawTexelsPerUnit())
        return Fail(last, "no texels-per-unit statement");
    if (out.sectors.empty())
        return Fail(last, "the map has no sectors");
    // Runs on the local description, so a dangling index leaves the caller's description as it
    // was.
    if (!CheckReferences(out))
        return false;
    description = std::move(out);
    return true;
}

bool CMapFileReader::ReadLine(CStatementLine& line, CMapDescription& out)
{
    if (!ReadStatement(line, out))
        return Fail(line.number, line.problem);
    // Handlers take only the words they need, and this refuses what is left over. For a sector
    // statement it is the only test of further words, as ReadSector looks at none.
    if (!line.End())
        return Fail(line.number, line.problem);
    return true;
}

bool CMapFileReader::ReadStatement(CStatementLine& line, CMapDescription& out)
{
    // Steps past the keyword, so each handler starts at the statement's first argument.
    const std::string_view keyword = line.words[line.next++];
    // Until the header has been accepted, every statement is taken for it, so nothing can come
    // before it. Once accepted, the same keyword falls through to the end, where it gets its own
    // message.
    if (!m_sawHeader) {
        m_sawHeader = line.Header(keyword, kHeaderKeyword, kFormatVersion);
        return m_sawHeader;
    }
    // Settings are asked first, so a keyword they handle does not reach the comparisons below.
    if (CMapSettingsReader::Handles(keyword))
        return m_settings.Read(keyword, line, out);
    if (keyword == "vertex")
        return ReadVertex(line, out);
    if (keyword == "sector")
        return ReadSector(line, out);
    if (keyword == "portals")
        return ReadPortalList(line, out);
    if (keyword == "polygon")
        return ReadPolygon(line, out);
    if (keyword == "portal")
        return ReadPortal(line, out, false);
    if (keyword == "mirror")
        return ReadPortal(line, out, true);
    if (keyword == kHeaderKeyword)
        line.problem = std::string("a second '") + kHeaderKeyword + "' line";
    else
        line.problem = "unknown statement " + CStatementLine::Shown(keyword);
    return false;
}

bool CMapFileReader::ReadVertex(CStatementLine& line, CMapDescription& out)
{
    // Tested before the vertex is added, so exactly kMaxVertices are accepted. Their indices then
    // run to kMaxVertices - 1, the bound that corners are read with.
    if (static_cast<int>(out.vertices.size()) >= kMaxVertices) {
        line.problem = "more than " + std::to_string(kMaxVertices) + " vertices";
        return false;
    }
    CVector position;
    if (!line.Vector(position, "vertex", kMaxCoordinate))
        return false;
    out.vertices.push_back(position);
    // Grows in step with vertices, so the same index gives a vertex and the line it came from.
    out.vertexLines.push_back(line.number);
    return true;
}

bool CMapFileReader::ReadSector(CStatementLine& line, CMapDescription& out)
{
    if (static_cast<int>(out.sectors.size()) >= kMaxSectors) {
        line.problem = "more than " + std::to_string(kMaxSectors) + " sectors";
        return false;
    }
    // The new record becomes the target of the portals and polygon statements that follow, until
    // the next sector statement. Its position in the array is the number other statements use for
    // it.
    out.sectors.emplace_back();
    out.sectors.back().line = line.number;
    return true;
}

bool CMapFileReader::ReadPortalList(CStatementLine& line, CMapDescription& out)
{
    if (out.sectors.empty()) {
        line.problem = "a portal list before any sector";
        return false;
    }
    CMapDescription::Sector& sector = out.sectors.back();
    // Zero stands for no list so far, so the line number doubles as the mark that one was read.
    if (sector.portalsLine != 0) {
        line.problem = "a second portal list for sector " + std::to_string(out.sectors.size() - 1);
        return false;
    }
    if (line.Remaining() > static_cast<size_t>(kMaxPortalsPerSector)) {
        line.problem = "more than " + std::to_string(kMaxPortalsPerSector) + " portals in one sector's list";
        return false;
    }
    // Set even when no indices follow: an empty list still counts as the sector's one list, and
    // CheckPortalsListed then blames this line instead of the sector's.
    sector.portalsLine = line.number;
    while (!line.AtEnd()) {
        int portal = 0;
        // Portals may be stated after the list, so only the fixed limit can be tested now;
        // CheckPortalList tests the index against the real count.
        if (!line.Int(portal, "portal index", 0, kMaxPortals - 1))
            return false;
        sector.portals.push_back(portal);
    }
    return true;
}

bool CMapFileReader::ReadPolygon(CStatementLine& line, CMapDescription& out)
{
    if (out.sectors.empty()) {
        line.problem = "a polygon before any sector";
        return false;
    }
    CMapDescription::Sector& sector = out.sectors.back();
    // Either limit stops the polygon: the first counts within this sector, the second across all
    // sectors read so far.
    if (static_cast<int>(sector.polygons.size()) >= kMaxPolygonsPerSector || m_polygonTotal >= kMaxPolygons) {
        line.problem = "more than " + std::to_string(kMaxPolygonsPerSector) + " polygons in one sector or " +
                       std::to_string(kMaxPolygons) + " in all";
        return false;
    }
    CMapDescription::Polygon polygon;
    polygon.line = line.number;
    std::string_view role;
    if (!line.TextureName(polygon.texture, "texture name") ||
        !line.Word(role, "polygon role (wall, opening or mirror)"))
        return false;
    if (role == "wall") {
        polygon.role = CMapDescription::Role::Wall;
    } else if (role == "opening") {
        polygon.role = CMapDescription::Role::Opening;
    } else if (role == "mirror") {
        polygon.role = CMapDescription::Role::MirrorSurface;
    } else {
        line.problem = "polygon role: expected wall, opening or mirror, found " + CStatementLine::Shown(role);
        return false;
    }
    if (!line.Int(polygon.alpha, "alpha", 0, 255))
        return false;
    const size_t numbers = line.Remaining();
    // Everything after alpha belongs to corners, so the count of remaining words gives the count
    // of corners: 12 words make 4 corners, while 13 leave one over and are refused.
    if (numbers % 3 != 0) {
        line.problem = "corners come as three numbers each (vertex u v); found " + std::to_string(numbers) +
                       " numbers";
        return false;
    }
    const size_t cornerCount = numbers / 3;
    if (cornerCount < 3 || cornerCount > static_cast<size_t>(kMaxCorners)) {
        line.problem = "a polygon needs 3 to " + std::to_string(kMaxCorners) + " corners, this one has " +
                       std::to_string(cornerCount);
        return false;
    }
    // The corner count is at most kMaxCorners by now, so it fits an int, and the total is tested
    // before any corner is parsed.
    if (m_cornerTotal + static_cast<int>(cornerCount) > kMaxTotalCorners) {
        line.problem = "more than " + std::to_string(kMaxTotalCorners) + " polygon corners in all";
        return false;
    }
    for (size_t k = 0; k < cornerCount; ++k) {
        CMapDescription::Corner corner;
        // Each pass takes three words, so the loop ends exactly at the end of the line.
        if (!line.Int(corner.vertex, "corner vertex", 0, kMaxVertices - 1) ||
            !line.Float(corner.u, "corner u", kMaxTexCoord) || !line.Float(corner.v, "corner v", kMaxTexCoord))
            return false;
        polygon.corners.push_back(corner);
    }
    // The totals grow only once the whole polygon has been parsed, together with its addition to
    // the sector.
    m_cornerTotal += static_cast<int>(cornerCount);
    ++m_polygonTotal;
    sector.polygons.push_back(std::move(polygon));
    return true;
}

// Takes every remaining word as a vertex index, so it has to come last in a statement. The kind of
// statement is passed in only for the message.
bool CMapFileReader::ReadPortalCorners(CStatementLine& line, std::vector<int>& corners, const char* what)
{
    const size_t cornerCount = line.Remaining();
    if (cornerCount < 3 || cornerCount > static_cast<size_t>(kMaxCorners)) {
        line.problem = std::string("a ") + what + " needs 3 to " + std::to_string(kMaxCorners) +
                       " corners, this one has " + std::to_string(cornerCount);
        return false;
    }
    while (!line.AtEnd()) {
        int vertex = 0;
        if (!line.Int(vertex, "corner vertex", 0, kMaxVertices - 1))
            return false;
        corners.push_back(vertex);
    }
    return true;
}

bool CMapFileReader::ReadPortal(CStatementLine& line, CMapDescription& out, bool mirror)
{
    // Portals and mirrors share one array, one limit and one numbering: a mirror stated after two
    // portals is number 2 in the portal lists.
    if (static_cast<int>(out.portals.size()) >= kMaxPortals) {
        line.problem = "more than " + std::to_string(kMaxPortals) + " portals and mirrors";
        return false;
    }
    CMapDescription::Portal portal;
    portal.line = line.number;
    portal.mirror = mirror;
    // The second number is a polygon of the front sector for a mirror and a sector for a portal.
    // The field not read keeps its -1, which BuildPortal and the checks below rely on.
    if (mirror) {
        if (!line.Int(portal.frontSector, "mirror sector", 0, kMaxSectors - 1) ||
            !line.Int(portal.surfacePolygon, "surface polygon", 0, kMaxPolygonsPerSector - 1) ||
            !ReadPortalCorners(line, portal.corners, "mirror"))
            return false;
    } else {
        // For "portal 0 1 4 5 6 7" the front sector is 0, the back sector 1, and the four words
        // left are the corners.
        if (!line.Int(portal.frontSector, "front sector", 0, kMaxSectors - 1) ||
            !line.Int(portal.backSector, "back sector", 0, kMaxSectors - 1) ||
            !ReadPortalCorners(line, portal.corners, "portal"))
            return false;
    }
    out.portals.push_back(std::move(portal));
    return true;
}

// ---- references, once every statement is read ----

namespace {

// The first vertex index that appears twice, or -1.
int RepeatedVertex(std::vector<int> indices)
{
    // Sorting the function's own copy puts equal indices side by side and leaves the caller's
    // order alone: 7 3 9 3 becomes 3 3 7 9 and gives 3. Indices are read as 0 or more, so -1
    // cannot be one of them.
    std::sort(indices.begin(), indices.end());
    const auto repeat = std::adjacent_find(indices.begin(), indices.end());
    return repeat != indices.end() ? *repeat : -1;
}

} // namespace

bool CMapFileReader::CheckReferences(const CMapDescription& out)
{
    for (size_t s = 0; s < out.sectors.size(); ++s) {
        const CMapDescription::Sector& sector = out.sectors[s];
        // Four flat faces, as in a tetrahedron, are the fewest that can enclose a space. Openings
        // and mirror surfaces count too, being polygons of the sector.
        if (sector.polygons.size() < 4)
            return Fail(sector.line, "sector " + std::to_string(s) + " has " + std::to_string(sector.polygons.size()) +
                                         " polygons; a closed cell needs at least 4");
        for (size_t i = 0; i < sector.polygons.size(); ++i)
            if (!CheckPolygonReferences(out, static_cast<int>(s), static_cast<int>(i)))
                return false;
    }
    // Has to come before CheckPortalsListed, which uses the portals' sector numbers as array
    // indices without testing them.
    for (size_t p = 0; p < out.portals.size(); ++p)
        if (!CheckPortalReferences(out, static_cast<int>(p)))
            return false;
    for (size_t s = 0; s < out.sectors.size(); ++s)
        if (!CheckPortalList(out, static_cast<int>(s)))
            return false;
    return CheckPortalsListed(out);
}

bool CMapFileReader::CheckPortalsListed(const CMapDescription& out)
{
    // Works from the portals back to the sectors, the reverse of CheckPortalList; together they
    // make each list name exactly the portals at its sector. If portal 0 joins sectors 0 and 1 and
    // mirror 1 is in sector 1, sector 0 needs 0 and sector 1 needs 0 and 1.
    std::vector<std::vector<int>> bordering(out.sectors.size());
    for (size_t p = 0; p < out.portals.size(); ++p) {
        const CMapDescription::Portal& portal = out.portals[p];
        bordering[static_cast<size_t>(portal.frontSector)].push_back(static_cast<int>(p));
        // A mirror's back sector is -1, which would turn into a huge index here.
        if (!portal.mirror)
            bordering[static_cast<size_t>(portal.backSector)].push_back(static_cast<int>(p));
    }
    for (size_t s = 0; s < out.sectors.size(); ++s) {
        const CMapDescription::Sector& sector = out.sectors[s];
        for (int p : bordering[s]) {
            if (std::find(sector.portals.begin(), sector.portals.end(), p) != sector.portals.end())
                continue;
            const std::string portal =
                (out.portals[static_cast<size_t>(p)].mirror ? "mirror " : "portal ") + std::to_string(p);
            // Without a list there is no list line to name, so the fault is put at the sector
            // statement, with the words to add.
            if (sector.portalsLine == 0)
                return Fail(sector.line, "sector " + std::to_string(s) + " has no portal list, but " + portal +
                                             " borders it (add 'portals " + std::to_string(p) + " ...')");
            return Fail(sector.portalsLine, "the portal list of sector " + std::to_string(s) + " lacks " + portal +
                                                ", which borders that sector");
        }
    }
    return true;
}

bool CMapFileReader::CheckPolygonReferences(const CMapDescription& out, int sector, int polygon)
{
    const CMapDescription::Polygon& record = out.sectors[static_cast<size_t>(sector)].polygons[static_cast<size_t>(polygon)];
    const std::string name = "polygon " + std::to_string(polygon) + " of sector " + std::to_string(sector);
    std::vector<int> vertices;
    for (size_t k = 0; k < record.corners.size(); ++k) {
        const int vertex = record.corners[k].vertex;
        // Only the upper end needs a test, since negative numbers were refused when the corner was
        // read.
        if (vertex >= static_cast<int>(out.vertices.size()))
            return Fail(record.line, name + ": corner " + std::to_string(k) + " names vertex " + std::to_string(vertex) +
                                         ", but the map has " + std::to_string(out.vertices.size()) + " vertices");
        vertices.push_back(vertex);
    }
    // Finds a repeat anywhere in the outline, not only between neighbouring corners.
    const int repeated = RepeatedVertex(vertices);
    if (repeated != -1)
        return Fail(record.line, name + " uses vertex " + std::to_string(repeated) + " twice");
    return true;
}

bool CMapFileReader::CheckPortalList(const CMapDescription& out, int sector)
{
    const CMapDescription::Sector& record = out.sectors[static_cast<size_t>(sector)];
    const std::string name = "the portal list of sector " + std::to_string(sector);
    for (int portal : record.portals) {
        // Has to come before the lookup below, which uses the number as an index.
        if (portal >= static_cast<int>(out.portals.size()))
            return Fail(record.portalsLine, name + " names portal " + std::to_string(portal) + ", but the map has " +
                                                std::to_string(out.portals.size()) + " portals and mirrors");
        const CMapDescription::Portal& named = out.portals[static_cast<size_t>(portal)];
        // A mirror's back sector of -1 equals no sector number, so a mirror is accepted only in
        // the list of its own sector.
        if (named.frontSector != sector && named.backSector != sector)
            return Fail(record.portalsLine,
                        name + " names portal " + std::to_string(portal) + ", which does not border that sector");
    }
    // The helper works on any indices, here portal numbers; a portal listed twice would pass the
    // tests in the loop above.
    const int repeated = RepeatedVertex(record.portals);
    if (repeated != -1)
        return Fail(record.portalsLine, name + " names portal " + std::to_string(repeated) + " twice");
    return true;
}

bool CMapFileReader::CheckPortalReferences(const CMapDescription& out, int portal)
{
    const CMapDescription::Portal& record = out.portals[static_cast<size_t>(portal)];
    const std::string name = (record.mirror ? "mirror " : "portal ") + std::to_string(portal);
    const int sectorCount = static_cast<int>(out.sectors.size());
    const std::string sectors = ", but the map has " + std::to_string(sectorCount) + " sectors";
    // Tested first because the mirror branch below uses this number to look up the sector.
    if (record.frontSector >= sectorCount)
        return Fail(record.line, name + " names sector " + std::to_string(record.frontSector) + sectors);
    if (!record.mirror) {
        if (record.backSector >= sectorCount)
            return Fail(record.line, name + " names sector " + std::to_string(record.backSector) + sectors);
        // A portal has to lead from one sector into another; one sector on both sides is refused.
        if (record.backSector == record.frontSector)
            return Fail(record.line, name + " joins sector " + std::to_string(record.frontSector) + " to itself");
    } else {
        const CMapDescription::Sector& sector = out.sectors[static_cast<size_t>(record.frontSector)];
        // The polygon number counts within the front sector, so it is held to that sector's own
        // size before it is used as an index.
        if (record.surfacePolygon >= static_cast<int>(sector.polygons.size()))
            return Fail(record.line, name + " names polygon " + std::to_string(record.surfacePolygon) + " of sector " +
                                         std::to_string(record.frontSector) + ", which has " +
                                         std::to_string(sector.polygons.size()) + " polygons");
        // BuildPolygon sets portalSurface only for this role, so the surface that BuildPortal
        // attaches to a mirror is known to carry that flag.
        if (sector.polygons[static_cast<size_t>(record.surfacePolygon)].role != CMapDescription::Role::MirrorSurface)
            return Fail(record.line, name + ": polygon " + std::to_string(record.surfacePolygon) + " of sector " +
                                         std::to_string(record.frontSector) + " is not a mirror polygon");
    }
    for (size_t k = 0; k < record.corners.size(); ++k)
        if (record.corners[k] >= static_cast<int>(out.vertices.size()))
            return Fail(record.line, name + ": corner " + std::to_string(k) + " names vertex " +
                                         std::to_string(record.corners[k]) + ", but the map has " +
                                         std::to_string(out.vertices.size()) + " vertices");
    // The corners are already known to exist, so what remains is to refuse an outline that comes
    // back to a vertex it has used.
    const int repeated = RepeatedVertex(record.corners);
    if (repeated != -1)
        return Fail(record.line, name + " uses vertex " + std::to_string(repeated) + " twice");
    return true;
}
