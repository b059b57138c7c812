/*
 * Builds the map text in one string, from top to bottom: header and settings, the optional start,
 * lights, vertices, sectors with their polygons, then portals and mirrors. The Put overloads print
 * bare values with no blank before or after, so their callers place the separators. Lines refer to
 * vertices, polygons, sectors and portals by number, yet those numbers are printed only in
 * trailing comments. The order of the lines carries the numbering, so each loop has to run in
 * index order.
 */
#include "mapfile/MapFileWriter.h"

#include "io/FloatText.h"
#include "mapfile/MapDescription.h"

namespace {

void Put(std::string& out, float value) { FloatText::Append(out, value); }

void Put(std::string& out, int value) { out += std::to_string(value); }

void Put(std::string& out, const CVector& v)
{
    Put(out, v.x);
    out += ' ';
    Put(out, v.y);
    out += ' ';
    Put(out, v.z);
}

void Put(std::string& out, const CColor& color)
{
    out += std::to_string(color.r) + ' ' + std::to_string(color.g) + ' ' + std::to_string(color.b);
}

// Ends the line as well as numbering it, so the code that prints an item must not add its own
// newline.
void Numbered(std::string& out, size_t index) { out += "    # " + std::to_string(index) + "\n"; }

const char* RoleName(CMapDescription::Role role)
{
    switch (role) {
    case CMapDescription::Role::Opening:
        return "opening";
    case CMapDescription::Role::MirrorSurface:
        return "mirror";
    default:
        return "wall";
    }
}

void PutPolygon(std::string& out, const CMapDescription::Polygon& polygon)
{
    out += "polygon ";
    // An empty name would leave nothing between the blanks and move the role into the texture's
    // place, so a dash stands in for it.
    out += polygon.texture.empty() ? std::string("-") : polygon.texture;
    out += ' ';
    out += RoleName(polygon.role);
    out += ' ';
    Put(out, polygon.alpha);
    for (const CMapDescription::Corner& corner : polygon.corners) {
        out += "  ";
        Put(out, corner.vertex);
        out += ' ';
        Put(out, corner.u);
        out += ' ';
        Put(out, corner.v);
    }
}

void PutPortal(std::string& out, const CMapDescription::Portal& portal)
{
    // The second number depends on the keyword: a polygon of the front sector for a mirror, the
    // back sector for a portal. A portal from sector 0 to sector 1 with corners 4 5 6 7 prints as
    // "portal 0 1  4 5 6 7".
    if (portal.mirror) {
        out += "mirror ";
        Put(out, portal.frontSector);
        out += ' ';
        Put(out, portal.surfacePolygon);
    } else {
        out += "portal ";
        Put(out, portal.frontSector);
        out += ' ';
        Put(out, portal.backSector);
    }
    out += ' ';
    for (int corner : portal.corners) {
        out += ' ';
        Put(out, corner);
    }
}

} // namespace

std::string CMapFileWriter::Write(const CMapDescription& map, const std::string& title) const
{
    std::string out = "# Orvane portal map";
    // The title continues the opening comment, so a line break in it would put the rest of it
    // outside the comment.
    if (!title.empty())
        out += ": " + title;
    out += "\n# Format: docs/map-format.md\norvane-map 1\ntexels-per-unit ";
    Put(out, map.texelsPerUnit);
    out += "\nambient ";
    Put(out, map.ambientColor);
    out += '\n';
    if (map.hasStart) {
        out += "start ";
        Put(out, map.start.position);
        out += "  ";
        // axis2 goes before axis1 on the line; swapping them would still print six numbers but
        // exchange the two axes on reading.
        Put(out, map.start.axis2);
        out += "  ";
        Put(out, map.start.axis1);
        out += '\n';
    }
    for (const CMapDescription::Light& light : map.lights) {
        out += "light ";
        Put(out, light.position);
        out += "  ";
        Put(out, light.color);
        out += "  ";
        Put(out, light.intensity);
        out += ' ';
        Put(out, light.radius);
        out += light.enabled ? " on\n" : " off\n";
    }

    out += "\n# " + std::to_string(map.vertices.size()) + " vertices\n";
    for (size_t i = 0; i < map.vertices.size(); ++i) {
        out += "vertex ";
        Put(out, map.vertices[i]);
        Numbered(out, i);
    }
    for (size_t s = 0; s < map.sectors.size(); ++s) {
        const CMapDescription::Sector& sector = map.sectors[s];
        out += "\nsector";
        Numbered(out, s);
        // Printed even for a sector without portals, whose line is then the bare keyword.
        out += "portals";
        for (int portal : sector.portals) {
            out += ' ';
            Put(out, portal);
        }
        out += '\n';
        for (size_t i = 0; i < sector.polygons.size(); ++i) {
            PutPolygon(out, sector.polygons[i]);
            Numbered(out, i);
        }
    }
    out += "\n# " + std::to_string(map.portals.size()) + " portals and mirrors\n";
    for (size_t p = 0; p < map.portals.size(); ++p) {
        PutPortal(out, map.portals[p]);
        Numbered(out, p);
    }
    return out;
}
