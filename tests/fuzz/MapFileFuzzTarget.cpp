// Feeds arbitrary bytes to the map file loader. A rejection must carry a message naming
// the file and a line and leave the map empty; an accepted map must be whole (every
// sector of at least 4 polygons of 3 to 64 corners with unit normals, closed (the
// polygons' vector areas sum to zero), its middle inside no other sector, listing
// exactly the portals that border it; every portal and mirror with a unit normal, and a
// surface exactly when it is a mirror; two openings for each portal and one surface for
// each mirror; no two vertices at one place; the start inside some sector) and must read
// back the same after writing it out.
// Crashes, aborts, hangs and sanitizer reports are the findings.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/Polygon.h"
#include "mapfile/MapDescription.h"
#include "mapfile/MapFileLoader.h"
#include "mapfile/MapFileReader.h"
#include "mapfile/MapFileWriter.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "texture/TextureTable.h"

namespace {

constexpr const char* kName = "fuzz.txt";

bool IsUnit(const CVector& v) { return std::fabs(v.LengthSquared() - 1.0f) < 1e-3f; }

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The sum of a sector's polygons' vector areas, against the sum of their areas: a closed
// surface's vector areas cancel.
bool IsClosed(const CSector& sector, const CVertex* vertices)
{
    CVector sum(0.0f, 0.0f, 0.0f);
    float area = 0.0f;
    for (int i = 0; i < sector.polygonCount; ++i) {
        const CPolygon& polygon = *sector.GetPolygon(i);
        CVector vectorArea(0.0f, 0.0f, 0.0f);
        const CVector& origin = vertices[polygon.vertexIndices[0]].position;
        for (int k = 1; k + 1 < polygon.cornerCount; ++k) {
            const CVector a = vertices[polygon.vertexIndices[k]].position.Subtract(origin);
            const CVector b = vertices[polygon.vertexIndices[k + 1]].position.Subtract(origin);
            vectorArea = vectorArea.Add(a.Cross(b).Scale(0.5f));
        }
        sum = sum.Add(vectorArea);
        area += std::sqrt(vectorArea.LengthSquared());
    }
    return std::sqrt(sum.LengthSquared()) <= 1e-3f * area + 1e-3f;
}

bool StrictlyInside(const CSector& sector, const CVertex* vertices, const CVector& point)
{
    for (int i = 0; i < sector.polygonCount; ++i) {
        const CPolygon& polygon = *sector.GetPolygon(i);
        if (point.Subtract(vertices[polygon.vertexIndices[0]].position).Dot(polygon.normal) <= 0.01f)
            return false;
    }
    return true;
}

CVector Middle(const CSector& sector, const CVertex* vertices)
{
    double sum[3] = {0.0, 0.0, 0.0};
    int count = 0;
    for (int i = 0; i < sector.polygonCount; ++i) {
        const CPolygon& polygon = *sector.GetPolygon(i);
        for (int k = 0; k < polygon.cornerCount; ++k, ++count) {
            const CVector& p = vertices[polygon.vertexIndices[k]].position;
            sum[0] += p.x;
            sum[1] += p.y;
            sum[2] += p.z;
        }
    }
    return CVector(static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count),
                   static_cast<float>(sum[2] / count));
}

bool Lists(const CSector& sector, int portal)
{
    for (int k = 0; k < sector.portalCount; ++k)
        if (sector.portalIndices[k] == portal)
            return true;
    return false;
}

void CheckAccepted(const CPortalMap& map, const CMapDescription& description)
{
    Require(map.sectorCount == static_cast<int>(description.sectors.size()) && map.sectorCount > 0);
    Require(map.portalCount == static_cast<int>(description.portals.size()));
    for (int s = 0; s < map.sectorCount; ++s) {
        const CSector& sector = *map.GetSector(s);
        Require(sector.polygonCount >= 4);
        for (int i = 0; i < sector.polygonCount; ++i) {
            const CPolygon& polygon = *sector.GetPolygon(i);
            Require(polygon.cornerCount >= 3 && polygon.cornerCount <= CMapFileReader::kMaxCorners);
            Require(IsUnit(polygon.normal));
        }
        for (int k = 0; k < sector.portalCount; ++k) {
            const CPortal& portal = map.portals[sector.portalIndices[k]];
            Require(portal.frontSector == s || portal.backSector == s);
        }
    }
    int openings = 0;
    int surfaces = 0;
    for (int s = 0; s < map.sectorCount; ++s) {
        const CSector& sector = *map.GetSector(s);
        Require(IsClosed(sector, map.vertices));
        const CVector middle = Middle(sector, map.vertices);
        for (int other = 0; other < map.sectorCount; ++other)
            Require(other == s || !StrictlyInside(*map.GetSector(other), map.vertices, middle));
        for (int i = 0; i < sector.polygonCount; ++i) {
            openings += sector.GetPolygon(i)->enabled ? 0 : 1;
            surfaces += sector.GetPolygon(i)->portalSurface ? 1 : 0;
        }
    }
    int mirrors = 0;
    for (int p = 0; p < map.portalCount; ++p) {
        const CPortal& portal = map.portals[p];
        Require(IsUnit(portal.normal));
        Require(portal.mirror == (portal.surface != nullptr));
        Require(Lists(*map.GetSector(portal.frontSector), p));
        Require(portal.mirror || Lists(*map.GetSector(portal.backSector), p));
        mirrors += portal.mirror ? 1 : 0;
    }
    Require(openings == 2 * (map.portalCount - mirrors) && surfaces == mirrors);
    std::vector<std::tuple<float, float, float>> places;
    for (int v = 0; v < map.vertexCount; ++v)
        places.emplace_back(map.vertices[v].position.x, map.vertices[v].position.y, map.vertices[v].position.z);
    std::sort(places.begin(), places.end());
    Require(std::adjacent_find(places.begin(), places.end()) == places.end());
    if (description.hasStart) {
        bool inside = false;
        for (int s = 0; s < map.sectorCount && !inside; ++s)
            inside = map.GetSector(s)->Contains(description.start.position, map.vertices);
        Require(inside);
    }
    const std::string text = CMapFileWriter().Write(description, "");
    CMapDescription again;
    CMapFileReader reader(kName);
    Require(reader.Read(text.data(), text.size(), again));
    Require(CMapFileWriter().Write(again, "") == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool tableReady = [] {
        g_textureTable.DefineStandardTextures();
        return true;
    }();
    (void)tableReady;
    CPortalMap map;
    CMapDescription description;
    CMapFileLoader loader;
    const CMapFileLoader::Result result =
        loader.LoadText(kName, reinterpret_cast<const char*>(data), size, map, description);
    if (result == CMapFileLoader::Result::Loaded) {
        CheckAccepted(map, description);
        return 0;
    }
    Require(result == CMapFileLoader::Result::Failed);
    Require(loader.GetError().rfind(std::string(kName) + ":", 0) == 0);
    Require(map.sectorCount == 0 && map.vertexCount == 0 && map.portalCount == 0);
    return 0;
}
