#pragma once

#include <cstdint>

#include "geometry/TexCoord.h"
#include "geometry/Vertex.h"
#include "math/Color.h"
#include "math/Vector.h"

class CTexture;
class CDecal;
class CDecalSet;

// One flat convex face. Corners refer by index to an owner's vertex array, which the
// polygon never owns; it owns its six per-corner arrays. Edge i runs from corner i to
// corner i + 1 (the last back to corner 0).
//
// The operations are defined with the subsystem that gives them meaning: the record and
// its plane here (geometry/), the ray and sphere queries in physics/, decals, texture
// mapping and lightmaps in decal/.
class CPolygon {
public:
    int index;                       // position in the owner's array; set by the owner
    int* vertexIndices = nullptr;
    int cornerCount = 0;
    CVector normal{0.0f, 0.0f, 0.0f};
    CVector* edgeDirections = nullptr;  // unit direction of each edge
    CVector* edgeNormals = nullptr;     // edgeDirections[i] x normal: in the plane, pointing inwards
    float* edgeLengths = nullptr;
    uint8_t hasColor = 0;               // draw in color instead of the vertex colours
    CColor color;
    uint8_t alpha = 255;
    CTexCoord* texCoords = nullptr;
    CTexture* texture = nullptr;        // not owned
    uint8_t enabled = 1;                // 0 = an opening: skipped by collision and ordinary drawing
    uint8_t portalSurface = 0;          // surface of a portal or mirror
    int lightmapIndex = -1;
    CTexCoord* lightmapCoords = nullptr;
    CVector texOrigin;
    CVector texAxisU;
    CVector texAxisV;
    CVector lightmapOrigin;
    CVector lightmapAxisU;
    CVector lightmapAxisV;
    int decalSetIndex = -1;
    CPolygon* decalPartner = nullptr;   // receives a copy of every decal made here; not owned

    CPolygon() {}
    CPolygon(const CPolygon&) = delete;
    CPolygon& operator=(const CPolygon&) = delete;
    virtual ~CPolygon();

    // --- record and plane (geometry/Polygon.cpp) ---
    // Creates the per-corner arrays (contents unset) and sets the texture; with 0 corners
    // only the texture is set. Does not free arrays already there.
    void Allocate(int cornerCount, CTexture* texture);
    // Frees the per-corner arrays; cornerCount 0; texture kept. Safe to repeat.
    void Free();
    void SetCorner(int i, int vertexIndex, float u, float v);
    void SetCornerVertex(int i, int vertexIndex);
    void SetTexCoord(int i, float u, float v);
    void SetLightmapCoord(int i, float u, float v);
    // texture = g_textureTable.Find(name), null when the name is unknown.
    void SetTexture(const char* name);
    CColor GetColor() const { return color; }
    // Normal, edge directions, edge normals and edge lengths from the vertex positions.
    void ComputePlane(const CVertex* vertices);

    // --- queries (physics/PolygonQueries.cpp) ---
    // True when point lies on the inner side of (or on) every edge line.
    bool ContainsPoint(const CVector& point, const CVertex* vertices) const;
    // Front-face ray test; on a hit below fraction lowers fraction and writes hitPoint.
    bool IntersectRay(const CVector& origin, const CVector& direction, float& fraction,
                      const CVertex* vertices, CVector& hitPoint) const;
    // Sphere moving from centre by displacement against the face, then every edge.
    bool SweepSphere(const CVector& centre, const CVector& displacement, float radius, float& fraction,
                     const CVertex* vertices, CVector& contactNormal) const;

    // --- decals and texture mapping (decal/PolygonDecals.cpp) ---
    // Clips the template decal (same plane and winding, mapping and plane computed) to
    // this polygon and appends the piece to decalSets[decalSetIndex]; with partner sets a
    // copy marked isCopy goes to the decalPartner's set. Adds nothing when it misses.
    // Returns the piece added to this polygon's set, null when none was.
    const CDecal* AddDecal(const CPolygon& decal, const CVertex* decalVertices, const CVertex* vertices,
                  CDecalSet* decalSets, CDecalSet* partnerDecalSets);
    // Outline of the part of decal inside this polygon into points (at most
    // kMaxDecalPoints); false when there is none or a needed crossing is missing.
    bool ClipDecal(const CPolygon& decal, const CVertex* decalVertices, const CVertex* vertices,
                   CVector* points, int& count) const;
    // The first edge, in index order, that the segment from start along the unit direction
    // crosses within length (entering: from the edge's outer side); the crossing moved
    // onto this plane and the edge index are written only when one is found.
    bool FindEdgeCrossing(const CVector& start, const CVector& direction, float length, bool entering,
                          const CVertex* vertices, CVector& point, int& edge) const;
    // texOrigin and the texture axes from the first three corners and their texture
    // coordinates; a degenerate mapping leaves them as they were.
    void ComputeTextureAxes(const CVertex* vertices);
    // Texture coordinates of a point through texOrigin and the texture axes.
    void GetTexCoords(const CVector& point, float& u, float& v) const;

    // --- lightmaps (decal/PolygonLightmap.cpp) ---
    // Lightmap origin, axes and power-of-two size (at least 4) from the corner whose
    // enclosing rectangle needs the fewest texels; without a usable corner a 4 x 4 layout
    // with zero axes at corner 0.
    void ComputeLightmapAxes(const CVertex* vertices, float texelsPerUnit, int& width, int& height);
    // Lays out the lightmap, allocates lightmaps[lightmapIndex] as a dynamic texture and
    // stores the clamped corner coordinates; nothing without index, corners or vertices.
    void BuildLightmap(const CVertex* vertices, CTexture** lightmaps, float texelsPerUnit);
    // Lightmap coordinates of a point (not clamped).
    void GetLightmapCoords(const CVector& point, float& u, float& v) const;
    // The point of the plane whose lightmap coordinates are (u, v); with a zero axis the
    // lightmap origin.
    CVector GetLightmapPoint(float u, float v) const;
    // Fill or paint lightmaps[lightmapIndex]; nothing without index or texture.
    void FillLightmap(CColor color, CTexture** lightmaps) const;
    void AddLightmapSpot(float u, float v, float radius, CColor color, CTexture** lightmaps) const;

    static constexpr int kMaxDecalPoints = 32;
};
