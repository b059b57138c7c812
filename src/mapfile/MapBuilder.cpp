/*
 * Copies a checked description into a map: the map, each sector, each polygon and each portal is
 * allocated with the size of its record's arrays and then filled from them. Every element goes to
 * the position its record has in the description, so indices carry over unchanged. BuildPortalMap
 * controls the order, and the steps lean on it: portals need the sectors' polygons, and lightmaps
 * need the polygons and vertices.
 */
#include "mapfile/MapBuilder.h"

#include "geometry/LightList.h"
#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "mapfile/MapDescription.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "texture/TextureTable.h"

namespace {

void BuildPolygon(CPolygon& polygon, const CMapDescription::Polygon& record)
{
    // An empty name is a polygon meant to have no texture, so the table is not asked for it.
    CTexture* texture = record.texture.empty() ? nullptr : g_textureTable.Find(record.texture.c_str());
    const int cornerCount = static_cast<int>(record.corners.size());
    polygon.Allocate(cornerCount, texture);
    for (int k = 0; k < cornerCount; ++k) {
        const CMapDescription::Corner& corner = record.corners[k];
        polygon.SetCorner(k, corner.vertex, corner.u, corner.v);
    }
    // The map file reader admits alpha from 0 to 255 only, so for its records the cast loses
    // nothing.
    polygon.alpha = static_cast<uint8_t>(record.alpha);
    // A wall changes neither flag and keeps what the allocated polygon holds. An opening's cleared
    // flag is what makes BuildLightmaps pass over it.
    if (record.role == CMapDescription::Role::Opening)
        polygon.enabled = 0;
    else if (record.role == CMapDescription::Role::MirrorSurface)
        polygon.portalSurface = 1;
}

void BuildSector(CSector& sector, const CMapDescription::Sector& record)
{
    const int polygonCount = static_cast<int>(record.polygons.size());
    const int portalCount = static_cast<int>(record.portals.size());
    sector.Allocate(polygonCount, portalCount, polygonCount, true);
    for (int i = 0; i < polygonCount; ++i)
        BuildPolygon(*sector.GetPolygon(i), record.polygons[i]);
    for (int i = 0; i < portalCount; ++i)
        sector.portalIndices[i] = record.portals[i];
}

void BuildPortal(CPortalMap& map, CPortal& portal, const CMapDescription::Portal& record)
{
    const int cornerCount = static_cast<int>(record.corners.size());
    portal.Allocate(cornerCount);
    for (int k = 0; k < cornerCount; ++k)
        portal.vertexIndices[k] = record.corners[k];
    portal.frontSector = record.frontSector;
    portal.backSector = record.backSector;
    portal.mirror = record.mirror;
    // Takes a pointer into the front sector's polygons, so that sector must already be built. An
    // ordinary portal has -1 here and its surface is left alone.
    if (record.surfacePolygon != -1)
        portal.surface = map.GetSector(record.frontSector)->GetPolygon(record.surfacePolygon);
}

void BuildLightmaps(CPortalMap& map, float texelsPerUnit)
{
    for (int s = 0; s < map.sectorCount; ++s) {
        CSector& sector = *map.GetSector(s);
        for (int i = 0; i < sector.polygonCount; ++i) {
            CPolygon& polygon = *sector.GetPolygon(i);
            if (!polygon.enabled)
                continue;
            // The lightmap index is the polygon's own index, so disabled polygons leave gaps: if
            // polygon 1 of three is an opening, the others use 0 and 2.
            polygon.lightmapIndex = i;
            polygon.BuildLightmap(map.vertices, sector.lightmaps, texelsPerUnit);
            polygon.FillLightmap(CColor(0, 0, 0), sector.lightmaps);
        }
    }
}

void AddLights(CPortalMap& map, const std::vector<CMapDescription::Light>& records)
{
    for (const CMapDescription::Light& record : records) {
        CLight* light = map.lights.AddLight(true);
        light->color = record.color;
        light->intensity = record.intensity;
        light->radius = record.radius;
        light->type = record.type;
        light->enabled = record.enabled ? 1 : 0;
        light->position = record.position;
    }
}

} // namespace

void BuildPortalMap(CPortalMap& map, const CMapDescription& description)
{
    const int vertexCount = static_cast<int>(description.vertices.size());
    const int sectorCount = static_cast<int>(description.sectors.size());
    const int portalCount = static_cast<int>(description.portals.size());
    map.Allocate(vertexCount, sectorCount, portalCount);
    for (int i = 0; i < vertexCount; ++i)
        map.vertices[i].position = description.vertices[i];
    for (int s = 0; s < sectorCount; ++s)
        BuildSector(*map.GetSector(s), description.sectors[s]);
    for (int p = 0; p < portalCount; ++p)
        BuildPortal(map, map.portals[p], description.portals[p]);
    map.Prepare();
    BuildLightmaps(map, description.texelsPerUnit);
    map.SetAmbientColor(description.ambientColor);
    AddLights(map, description.lights);
}
