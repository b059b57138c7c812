#include <cmath>

#include "geometry/Polygon.h"
#include "texture/TexelSize.h"
#include "texture/Texture.h"

namespace {

// An anchor corner needs its two edges to span a plane: |next edge x previous edge|
// must exceed this.
constexpr float kAnchorTurnTolerance = 0.0001f;
// Starting values of the extent search along the anchor's axes.
constexpr float kExtentStart = 1000000.0f;
// World units added to the extent along each axis, so that points inside the polygon
// never reach the lightmap's border.
constexpr double kLightmapMargin = 2.0;
// Smallest lightmap side in texels.
constexpr double kMinLightmapSize = 4.0;
// Largest lightmap side: the largest texel buffer a texture allocates.
constexpr double kMaxLightmapSize = kMaxTexelDimension;
// Largest lightmap in texels (64 MiB of pixels). An anchor whose layout needs a longer side
// or more texels does not fit; among the anchors that fit the one with the fewest texels
// is chosen, so a long thin polygon gets a long thin lightmap, never a huge square one.
constexpr double kMaxLightmapTexels = 4096.0 * 4096.0;
// Added before truncating the float sizes to integers.
constexpr float kSizeRounding = 0.01f;

// Power-of-two texel count covering extent world units, at least kMinLightmapSize;
// 0 when the count is not finite or exceeds kMaxLightmapSize. The texel count is a
// single-precision product; only the logarithm, ceiling and power are in double.
double LightmapSide(float extent, float texelsPerUnit)
{
    const float texels = extent * texelsPerUnit;
    double size = std::pow(2.0, std::ceil(std::log2(double(texels))));
    if (size < kMinLightmapSize)
        size = kMinLightmapSize;
    if (!(size <= kMaxLightmapSize))
        return 0.0;
    return size;
}

CVector Divided(const CVector& v, float d)
{
    return CVector(v.x / d, v.y / d, v.z / d);
}

float Clamped01(float value)
{
    if (value < 0.0f)
        return 0.0f;
    if (value > 1.0f)
        return 1.0f;
    return value;
}

}  // namespace

void CPolygon::ComputeLightmapAxes(const CVertex* vertices, float texelsPerUnit, int& width, int& height)
{
    bool found = false;
    CVector bestA;
    CVector bestB;
    CVector bestOrigin;
    float bestSizeA = 0.0f;
    float bestSizeB = 0.0f;
    const bool usable = vertices != nullptr && vertexIndices != nullptr && texelsPerUnit > 0.0f &&
                        std::isfinite(texelsPerUnit);
    const int n = usable ? cornerCount : 0;
    for (int i = 0; i < n; ++i) {
        const CVector& vi = vertices[vertexIndices[i]].position;
        const CVector& vPrev = vertices[vertexIndices[(i + n - 1) % n]].position;
        const CVector& vNext = vertices[vertexIndices[(i + 1) % n]].position;
        CVector a = vi.Subtract(vPrev);
        if (!a.Normalize())
            continue;
        CVector next = vNext.Subtract(vi);
        if (std::sqrt(next.Cross(a).LengthSquared()) <= kAnchorTurnTolerance)
            continue;
        CVector b = next.Subtract(a.Scale(a.Dot(next)));
        if (!b.Normalize())
            continue;

        float minA = kExtentStart, maxA = -kExtentStart;
        float minB = kExtentStart, maxB = -kExtentStart;
        for (int j = 0; j < n; ++j) {
            CVector w = vertices[vertexIndices[j]].position.Subtract(vi);
            float wa = w.Dot(a);
            float wb = w.Dot(b);
            minA = std::fmin(minA, wa);
            maxA = std::fmax(maxA, wa);
            minB = std::fmin(minB, wb);
            maxB = std::fmax(maxB, wb);
        }
        const float sizeA = float(LightmapSide(maxA + float(kLightmapMargin) - minA, texelsPerUnit));
        const float sizeB = float(LightmapSide(maxB + float(kLightmapMargin) - minB, texelsPerUnit));
        if (sizeA == 0.0f || sizeB == 0.0f || double(sizeA) * double(sizeB) > kMaxLightmapTexels)
            continue;
        // Strictly smaller: on equal texel counts the earlier corner stays chosen.
        if (found && !(sizeA * sizeB < bestSizeA * bestSizeB))
            continue;
        found = true;
        bestA = a;
        bestB = b;
        bestSizeA = sizeA;
        bestSizeB = sizeB;
        // The lowest corner of the enclosing rectangle, moved back one texel on both axes;
        // a convex polygon has minB = 0, so only the A extent enters.
        bestOrigin = vi.Add(a.Scale(minA)).Subtract(Divided(a, texelsPerUnit)).Subtract(Divided(b, texelsPerUnit));
    }

    if (!found) {
        // No corner can anchor a layout (collinear or degenerate corners, bad scale):
        // the smallest lightmap, with zero axes so that every point maps to (0, 0).
        width = int(kMinLightmapSize);
        height = int(kMinLightmapSize);
        const CVector zero(0.0f, 0.0f, 0.0f);
        lightmapOrigin = (usable && cornerCount > 0) ? vertices[vertexIndices[0]].position : zero;
        lightmapAxisU = zero;
        lightmapAxisV = zero;
        return;
    }
    width = int(bestSizeA + kSizeRounding);
    height = int(bestSizeB + kSizeRounding);
    lightmapOrigin = bestOrigin;
    lightmapAxisU = bestA.Scale(texelsPerUnit / bestSizeA);
    lightmapAxisV = bestB.Scale(texelsPerUnit / bestSizeB);
}

void CPolygon::BuildLightmap(const CVertex* vertices, CTexture** lightmaps, float texelsPerUnit)
{
    if (lightmapIndex == -1 || lightmapCoords == nullptr || vertices == nullptr)
        return;
    int width = 0;
    int height = 0;
    ComputeLightmapAxes(vertices, texelsPerUnit, width, height);
    CTexture* lightmap = lightmaps != nullptr ? lightmaps[lightmapIndex] : nullptr;
    if (lightmap != nullptr) {
        lightmap->dynamic = 1;
        lightmap->mipmaps = 0;
        lightmap->AllocateDynamic(width, height, texelsPerUnit);
    }
    for (int i = 0; i < cornerCount; ++i) {
        float u = 0.0f;
        float v = 0.0f;
        GetLightmapCoords(vertices[vertexIndices[i]].position, u, v);
        SetLightmapCoord(i, Clamped01(u), Clamped01(v));
    }
}

void CPolygon::GetLightmapCoords(const CVector& point, float& u, float& v) const
{
    CVector d = point.Subtract(lightmapOrigin);
    u = d.Dot(lightmapAxisU);
    v = d.Dot(lightmapAxisV);
}

CVector CPolygon::GetLightmapPoint(float u, float v) const
{
    // The axes are perpendicular, so each coordinate is the projection on its own axis.
    const float lengthU = lightmapAxisU.LengthSquared();
    const float lengthV = lightmapAxisV.LengthSquared();
    if (!(lengthU > 0.0f) || !(lengthV > 0.0f))
        return lightmapOrigin;
    return lightmapOrigin.Add(lightmapAxisU.Scale(u / lengthU)).Add(lightmapAxisV.Scale(v / lengthV));
}

void CPolygon::FillLightmap(CColor color, CTexture** lightmaps) const
{
    if (lightmapIndex == -1 || lightmaps == nullptr || lightmaps[lightmapIndex] == nullptr)
        return;
    lightmaps[lightmapIndex]->Fill(color);
}

void CPolygon::AddLightmapSpot(float u, float v, float radius, CColor color, CTexture** lightmaps) const
{
    if (lightmapIndex == -1 || lightmaps == nullptr || lightmaps[lightmapIndex] == nullptr)
        return;
    lightmaps[lightmapIndex]->AddLightSpot(u, v, radius, color);
}
