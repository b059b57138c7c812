#pragma once

#include <string>
#include <vector>

#include "math/Color.h"
#include "math/ObjectFrame.h"
#include "math/Vector.h"

// A portal map as plain data: what BuildPortalMap turns into a CPortalMap, what the map
// file reader produces and the writer prints. Indices refer to the description's own
// arrays. Line numbers name the map file line an item came from (0 when built in code).
struct CMapDescription {
    enum class Role { Wall, Opening, MirrorSurface };

    struct Corner {
        int vertex = 0;
        float u = 0.0f;
        float v = 0.0f;
    };

    struct Polygon {
        std::string texture;          // a texture table name; empty for none
        Role role = Role::Wall;       // an opening is disabled; a mirror surface has portalSurface set
        int alpha = 255;
        std::vector<Corner> corners;
        int line = 0;
    };

    struct Sector {
        std::vector<Polygon> polygons;
        std::vector<int> portals;     // indices into portals
        int line = 0;
        int portalsLine = 0;
    };

    struct Portal {
        std::vector<int> corners;     // vertex indices; the normal points into frontSector
        int frontSector = -1;         // a mirror's own sector
        int backSector = -1;          // -1 for a mirror
        bool mirror = false;
        int surfacePolygon = -1;      // a mirror's surface: polygon of frontSector
        int line = 0;
    };

    struct Light {
        CVector position{0.0f, 0.0f, 0.0f};
        CColor color;
        float intensity = 1.0f;
        float radius = 40.0f;
        int type = 1;                 // 1 = point light
        bool enabled = true;
    };

    std::vector<CVector> vertices;
    std::vector<int> vertexLines;
    std::vector<Sector> sectors;
    std::vector<Portal> portals;
    float texelsPerUnit = 1.0f;
    CColor ambientColor{0, 0, 0};
    std::vector<Light> lights;
    bool hasStart = false;            // without a start the demo's own camera start is used
    CObjectFrame start;               // camera: axis2 the view direction, axis1 up
    int startLine = 0;

    // "3 sectors, 2 portals, 1 mirrors": the counts a loaded map is reported with.
    std::string CountsText() const;
};
