#pragma once

#include <cstdint>

#include "geometry/Polygon.h"
#include "geometry/Vertex.h"

// One decal piece: its own polygon whose corner k refers to vertex k of vertices.
// isCopy marks the copy left in a decal partner's set.
class CDecal {
public:
    CPolygon polygon;
    CVertex* vertices = nullptr;
    int vertexCount = 0;
    uint8_t isCopy = 0;
    CDecal* prev = nullptr;
    CDecal* next = nullptr;

    CDecal() {}
    CDecal(const CDecal&) = delete;
    CDecal& operator=(const CDecal&) = delete;
    virtual ~CDecal();

    // Frees the polygon's arrays and the vertex array.
    void Free();
};
