#pragma once

#include <string>
#include <vector>

#include "geometry/Vertex.h"
#include "mapfile/MapDescription.h"

// Checks that a description the map file reader accepted is a world the portal engine
// can draw and query: flat convex polygons of 3 to 64 corners, convex sectors whose
// normals point inwards, portals and mirrors that lie in an opening or mirror polygon of
// each sector they join, with normals into their front sectors, and lightmaps within
// the size caps. The first fault gives one message "file:line: what is wrong".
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
    bool CheckLightmaps(const CMapDescription& map);
    bool Fail(int line, const std::string& what);

    std::string m_fileName;
    std::string m_error;
    std::vector<CVertex> m_vertices;
};
