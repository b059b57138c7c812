// Feeds arbitrary bytes to the map file loader. A rejection must carry a message naming
// the file and a line and leave the map empty; an accepted map must be whole (every
// sector of at least 4 polygons of 3 to 64 corners with unit normals, listing only
// portals that border it; every portal and mirror with a unit normal, and a surface
// exactly when it is a mirror) and must read back the same after writing it out.
// Crashes, aborts, hangs and sanitizer reports are the findings.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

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
    for (int p = 0; p < map.portalCount; ++p) {
        const CPortal& portal = map.portals[p];
        Require(IsUnit(portal.normal));
        Require(portal.mirror == (portal.surface != nullptr));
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
