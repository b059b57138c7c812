#pragma once

#include <vector>

#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "math/Vector.h"

// A polygon with its own vertex array for tests: corner i refers to vertex i, texture
// coordinates optional (0, 0 otherwise), plane computed.
class CTestPolygon {
public:
    std::vector<CVertex> vertices;
    CPolygon polygon;

    CTestPolygon(const std::vector<CVector>& corners, const std::vector<CTexCoord>& texCoords = {},
                 CTexture* texture = nullptr)
        : vertices(corners.size())
    {
        const int count = int(corners.size());
        for (int i = 0; i < count; ++i)
            vertices[i].position = corners[i];
        polygon.Allocate(count, texture);
        for (int i = 0; i < count; ++i) {
            if (i < int(texCoords.size()))
                polygon.SetCorner(i, i, texCoords[i].u, texCoords[i].v);
            else
                polygon.SetCornerVertex(i, i);
        }
        polygon.ComputePlane(vertices.data());
    }

    const CVertex* Vertices() const { return vertices.data(); }
    const CVector& Corner(int i) const { return vertices[i].position; }
};
