/*
 * Draws the part of a mirror portal that is in view, as a single polygon built from the clipped
 * window points. The window is drawn either plain, without texture or lights, or as the mirror's
 * translucent surface, which takes its look from the portal's surface polygon. Both ways fill the
 * same static scratch polygon, so each draw must finish with it before the next one prepares it.
 * Lights for the surface are prepared from an identically built polygon.
 */
#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "portal/Frustum.h"
#include "portal/PolygonClipping.h"
#include "portal/Portal.h"
#include "render/Renderer.h"

namespace {

// The temporary polygon and vertices a mirror window is drawn with, allocated once at
// full capacity and narrowed to the window's corner count for each draw.
class CWindowPolygon {
public:
    CPolygon polygon;
    CVertex vertices[kMaxClipPoints];

    CWindowPolygon() { polygon.Allocate(kMaxClipPoints, nullptr); }

    // Resets the polygon to what a freshly allocated one with count corners and texture
    // would hold, its corners i on vertices i placed at window[i], all white.
    CPolygon& Prepare(const CVector* window, int count, CTexture* texture)
    {
        // Only the count is narrowed; the storage stays at kMaxClipPoints corners, so count must
        // not exceed that. The callers check it beforehand.
        polygon.cornerCount = count;
        polygon.texture = texture;
        polygon.normal = CVector(0.0f, 0.0f, 0.0f);
        polygon.hasColor = 0;
        polygon.color = CColor();
        polygon.alpha = 255;
        polygon.enabled = 1;
        polygon.portalSurface = 0;
        polygon.lightmapIndex = -1;
        // The window is drawn without decal sets, so it must not refer to one.
        polygon.decalSetIndex = -1;
        polygon.decalPartner = nullptr;
        for (int i = 0; i < count; ++i) {
            vertices[i].position = window[i];
            vertices[i].color = CColor();
            polygon.SetCornerVertex(i, i);
        }
        return polygon;
    }
};

CWindowPolygon& WindowPolygon()
{
    // Built on first use and kept for the rest of the run, which saves an allocation per draw. The
    // returned polygon and its vertices hold their contents only until the next Prepare.
    static CWindowPolygon scratch;
    return scratch;
}

void DrawPlainWindow(CRenderer* renderer, const CVector* window, int count)
{
    CWindowPolygon& scratch = WindowPolygon();
    const CPolygon& polygon = scratch.Prepare(window, count, nullptr);
    renderer->DrawPolygons(&polygon, 1, scratch.vertices, nullptr, 255, nullptr, nullptr, true, nullptr, nullptr,
                           nullptr);
}

// The window polygon as the translucent surface of the mirror whose visible polygon is
// source: textured, lightmapped and coloured like source, in scratch.
const CPolygon& SurfaceWindow(const CPolygon& source, const CVector* window, int windowCount,
                              CWindowPolygon& scratch)
{
    // Prepare resets every field it lists, so it has to run before anything is copied from source.
    CPolygon& polygon = scratch.Prepare(window, windowCount, source.texture);
    polygon.lightmapIndex = source.lightmapIndex;
    for (int i = 0; i < windowCount; ++i) {
        if (polygon.texture != nullptr) {
            float u = 0.0f;
            float v = 0.0f;
            // Clipping creates corners that source never had, so coordinates are worked out from
            // each point's position instead of being copied from source's corners.
            source.GetTexCoords(window[i], u, v);
            polygon.SetCorner(i, i, u, v);
        }
        if (polygon.lightmapIndex != -1) {
            float lu = 0.0f;
            float lv = 0.0f;
            source.GetLightmapCoords(window[i], lu, lv);
            polygon.SetLightmapCoord(i, lu, lv);
        }
    }
    polygon.alpha = source.alpha;
    polygon.normal = source.normal;
    polygon.lightmapOrigin = source.lightmapOrigin;
    polygon.lightmapAxisU = source.lightmapAxisU;
    polygon.lightmapAxisV = source.lightmapAxisV;
    // Without a colour of its own, the window keeps the white that Prepare gave it.
    if (source.hasColor) {
        polygon.hasColor = 1;
        polygon.color = source.GetColor();
    }
    return polygon;
}

} // namespace

void CPortal::DrawStencilWindow(CRenderer* renderer, const CVertex* vertices, const CFrustum& frustum,
                                CVector* window, int& windowCount) const
{
    // A portal entirely out of view leaves windowCount at 0 and draws nothing.
    if (ClipWindow(frustum, vertices, window, windowCount))
        DrawWindow(renderer, window, windowCount);
}

void CPortal::DrawWindow(CRenderer* renderer, const CVector* window, int windowCount) const
{
    if (windowCount > 0 && windowCount <= kMaxClipPoints)
        DrawPlainWindow(renderer, window, windowCount);
}

void CPortal::DrawWindowSurface(CRenderer* renderer, const CVector* window, int windowCount, bool withSurface,
                                CTexture** lightmaps, CLightList* lights) const
{
    // The scratch polygon has room for kMaxClipPoints corners, so a larger window is refused, not
    // cut short.
    if (windowCount <= 0 || windowCount > kMaxClipPoints)
        return;
    // With no surface to show, the window is still drawn but leaves the colours on screen alone.
    // Colour writing is on at return, whatever it was before.
    if (!withSurface || surface == nullptr || !surface->enabled) {
        renderer->EnableColorWrite(false);
        DrawPlainWindow(renderer, window, windowCount);
        renderer->EnableColorWrite(true);
        return;
    }
    CWindowPolygon& scratch = WindowPolygon();
    const CPolygon& polygon = SurfaceWindow(*surface, window, windowCount, scratch);
    renderer->DrawPolygons(&polygon, 1, scratch.vertices, nullptr, 255, lightmaps, nullptr, false, lights, nullptr,
                           nullptr);
}

// Call with the same window, lightmaps and lights as DrawWindowSurface, so that the lights are
// prepared for the polygon it will draw. Without an enabled surface there is nothing to prepare,
// as the plain window is drawn without lights.
void CPortal::PrepareWindowSurfaceLights(CRenderer* renderer, const CVector* window, int windowCount,
                                         CTexture** lightmaps, CLightList* lights) const
{
    if (windowCount <= 0 || windowCount > kMaxClipPoints || surface == nullptr || !surface->enabled)
        return;
    CWindowPolygon& scratch = WindowPolygon();
    const CPolygon& polygon = SurfaceWindow(*surface, window, windowCount, scratch);
    renderer->PrepareLights(&polygon, 1, scratch.vertices, lightmaps, nullptr, false, lights, nullptr);
}
