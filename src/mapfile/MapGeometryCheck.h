#pragma once

#include <string>
#include <vector>

#include "geometry/Vertex.h"
#include "mapfile/MapDescription.h"

// Checks that a description the map file reader accepted is a world the portal engine
// can draw and query: one vertex for each place; flat convex polygons of 3 to 64
// corners; convex, closed sectors whose normals point inwards and that do not overlap;
// portals and mirrors that lie in an opening or mirror polygon of each sector they join,
// with normals into their front sectors, and no opening or mirror polygon without its
// portal or mirror; a start inside some sector; lightmaps within the size caps. The first
// fault gives one message "file:line: what is wrong".
class CMapGeometryCheck {
public:
    // How far (world units) a corner may lie off its polygon's plane, beyond one of its
    // edges, or outside a wall of its sector.
    static constexpr float kFlatTolerance = 0.01f;
    // Largest lightmap side, and all lightmaps together, in texels.
    static constexpr int kMaxLightmapSide = 1024;
    static constexpr long kMaxLightmapTexels = 1L << 24;

    explicit CMapGeometryCheck(std::string fileName) : m_fileName(std::move(fileName)) {}

    // True when every polygon, sector, portal and lightmap of description is sound.
    bool Check(const CMapDescription& description);
    const std::string& GetError() const { return m_error; }

private:
    bool CheckPolygon(const CMapDescription& map, int sector, int polygon, CVector& normal);
    bool CheckSector(const CMapDescription& map, int sector, const std::vector<CVector>& normals);
    bool CheckPortal(const CMapDescription& map, int portal, const std::vector<std::vector<CVector>>& normals);
    bool CheckDistinctVertices(const CMapDescription& map);
    bool TakePolygon(int line, const std::string& name, int portal, int sector, int polygon);
    bool CheckPortalPolygons(const CMapDescription& map);
    bool Inside(const CMapDescription& map, int sector, const std::vector<CVector>& normals, const CVector& point,
                float margin) const;
    bool CheckStart(const CMapDescription& map, const std::vector<std::vector<CVector>>& normals);
    bool CheckSectorsApart(const CMapDescription& map, const std::vector<std::vector<CVector>>& normals);
    bool CheckLightmaps(const CMapDescription& map);
    bool Fail(int line, const std::string& what);

    std::string m_fileName;
    std::string m_error;
    std::vector<CVertex> m_vertices;
    std::vector<std::vector<int>> m_polygonPortals;  // per sector and polygon: the portal in it, or -1
};
