/*
 * Manages a polygon's per-corner arrays and derives its plane and edge data from the owner's
 * vertices. Allocate comes first, then the corner setters, which write without a range check, and
 * then ComputePlane, which reads the vertex indices they stored. The results are not updated when
 * a vertex moves, so ComputePlane has to run again after such a change.
 */
#include "geometry/Polygon.h"

#include <cmath>

#include "texture/TextureTable.h"

namespace {

// Smallest squared length of a corner cross product that still defines the plane.
constexpr float kMinPlaneCrossSquared = 0.00001f;

} // namespace

CPolygon::~CPolygon()
{
    Free();
}

void CPolygon::Allocate(int cornerCount_, CTexture* texture_)
{
    if (cornerCount_ > 0) {
        cornerCount = cornerCount_;
        vertexIndices = new int[cornerCount_];
        edgeNormals = new CVector[cornerCount_];
        edgeDirections = new CVector[cornerCount_];
        edgeLengths = new float[cornerCount_];
        texCoords = new CTexCoord[cornerCount_];
        lightmapCoords = new CTexCoord[cornerCount_];
    }
    texture = texture_;
}

void CPolygon::Free()
{
    delete[] vertexIndices;
    delete[] edgeDirections;
    delete[] edgeNormals;
    delete[] edgeLengths;
    delete[] texCoords;
    delete[] lightmapCoords;
    vertexIndices = nullptr;
    edgeDirections = nullptr;
    edgeNormals = nullptr;
    edgeLengths = nullptr;
    texCoords = nullptr;
    lightmapCoords = nullptr;
    // With no corners ComputePlane returns before it touches the null arrays.
    cornerCount = 0;
}

void CPolygon::SetCorner(int i, int vertexIndex, float u, float v)
{
    vertexIndices[i] = vertexIndex;
    texCoords[i].u = u;
    texCoords[i].v = v;
}

void CPolygon::SetCornerVertex(int i, int vertexIndex)
{
    SetCorner(i, vertexIndex, 0.0f, 0.0f);
}

void CPolygon::SetTexCoord(int i, float u, float v)
{
    texCoords[i].u = u;
    texCoords[i].v = v;
}

void CPolygon::SetLightmapCoord(int i, float u, float v)
{
    lightmapCoords[i].u = u;
    lightmapCoords[i].v = v;
}

void CPolygon::SetTexture(const char* name)
{
    texture = g_textureTable.Find(name);
}

void CPolygon::ComputePlane(const CVertex* vertices)
{
    if (cornerCount < 2) {
        normal = CVector(0.0f, 0.0f, 0.0f);
        return;
    }
    if (cornerCount == 2) {
        // A segment has a normal only inside the z = 0 plane.
        const CVector& p0 = vertices[vertexIndices[0]].position;
        const CVector& p1 = vertices[vertexIndices[1]].position;
        const CVector d = p1.Subtract(p0);
        if (p0.z != 0.0f || p1.z != 0.0f) {
            normal = CVector(0.0f, 0.0f, 0.0f);
        } else {
            // The direction turned a quarter turn within the plane: d = (2, 0, 0) gives (0, 1, 0)
            // once normalised.
            normal = CVector(-d.y, d.x, 0.0f);
            normal.Normalize();
        }
        edgeLengths[0] = std::sqrt(d.LengthSquared());
        return;
    }

    // Starts at corner 1 and moves on while the corner is too straight or too small to give a
    // reliable normal.
    for (int i = 0; i + 2 < cornerCount; ++i) {
        const CVector& p1 = vertices[vertexIndices[i + 1]].position;
        const CVector e = vertices[vertexIndices[i]].position.Subtract(p1);
        const CVector c = vertices[vertexIndices[i + 2]].position.Subtract(p1);
        // The operand order fixes the side the normal faces. Corners (1, 1, 1), (-1, 1, 1), (-1,
        // 1, -1) give e = (2, 0, 0), c = (0, 0, -2) and m = (0, 4, 0), so the normal points up.
        CVector m = e.Cross(c);
        if (m.LengthSquared() > kMinPlaneCrossSquared) {
            m.Normalize();
            normal = m;
            break;
        }
    }

    for (int j = 0; j < cornerCount; ++j) {
        const int next = (j + 1 < cornerCount) ? j + 1 : 0;
        CVector d = vertices[vertexIndices[next]].position.Subtract(vertices[vertexIndices[j]].position);
        // Taken before Normalize, which would reduce the length to 1.
        edgeLengths[j] = std::sqrt(d.LengthSquared());
        d.Normalize();
        edgeDirections[j] = d;
        edgeNormals[j] = d.Cross(normal);
    }
}
