#include <algorithm>

#include "geometry/Vertex.h"
#include "math/ObjectFrame.h"
#include "portal/Frustum.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "render/Renderer.h"
#include "render/RendererCodes.h"

namespace {

// The reflected camera sits this far off the mirror plane, on its own side.
constexpr float kReflectedCameraOffset = 0.001f;

// The stencil test of the level enclosing level: off outside every mirror, otherwise
// limited to the enclosing mirror's window.
void RestoreEnclosingStencil(CRenderer* renderer, unsigned int level)
{
    if (level <= 1)
        renderer->EnableStencil(false);
    else
        renderer->StencilEqual(static_cast<uint8_t>(level - 1));
}

// The mirror image of direction in the plane with unit normal n.
CVector ReflectDirection(const CVector& direction, const CVector& n)
{
    return direction.Add(n.Scale(-2.0f * direction.Dot(n)));
}

} // namespace

void CPortalMap::BeginMirrorBudget(CRenderer* renderer)
{
    int width = 0;
    int height = 0;
    float focalLength = 0.0f;
    if (mirrorPixelTest && renderer->GetPixelGrid(width, height, focalLength))
        windowPixels.Set(renderer->GetViewFrame(), width, height, focalLength);
    else
        windowPixels.Clear();
    mirrorPassesLeft = mirrorPassBudget;
    mirrorPassesPromised = 0;
    for (bool& scissored : mirrorScissored)
        scissored = false;
}

void CPortalMap::HoldToWindow(CRenderer* renderer, unsigned int depth, const CSeenMirror& seen)
{
    const bool enclosed = depth > 1 && mirrorScissored[depth - 2];
    if (!seen.hasBounds) {
        mirrorScissored[depth - 1] = enclosed;
        if (enclosed)
            mirrorScissors[depth - 1] = mirrorScissors[depth - 2];
        return;
    }
    CPixelRect rect = seen.bounds;
    if (enclosed) {
        const CPixelRect& outer = mirrorScissors[depth - 2];
        const int x0 = std::max(rect.x, outer.x);
        const int y0 = std::max(rect.y, outer.y);
        const int x1 = std::min(rect.x + rect.width, outer.x + outer.width);
        const int y1 = std::min(rect.y + rect.height, outer.y + outer.height);
        rect = CPixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    mirrorScissors[depth - 1] = rect;
    mirrorScissored[depth - 1] = true;
    renderer->SetScissor(rect.x, rect.y, rect.width, rect.height);
}

void CPortalMap::ReleaseWindow(CRenderer* renderer, unsigned int depth)
{
    const bool enclosed = depth > 1 && mirrorScissored[depth - 2];
    if (enclosed) {
        const CPixelRect& outer = mirrorScissors[depth - 2];
        renderer->SetScissor(outer.x, outer.y, outer.width, outer.height);
    } else if (mirrorScissored[depth - 1]) {
        renderer->DisableScissor();
    }
    mirrorScissored[depth - 1] = false;
}

void CPortalMap::DrawMirrors(CTraversalLevel& level, CRenderer* renderer, bool backToFront)
{
    const int count = static_cast<int>(level.mirrors.size());
    if (count == 0)
        return;
    // Passes promised to mirrors of enclosing levels still to be drawn are not spent here.
    const int available = std::max(0, mirrorPassesLeft - mirrorPassesPromised);
    // The largest windows get passes first; each granted mirror is promised its own pass
    // before any reflection within an earlier one is drawn.
    std::vector<CSeenMirror>& mirrors = level.mirrors;
    if (available < count) {
        std::vector<int>& ranks = level.mirrorRanks;
        ranks.clear();
        for (int i = 0; i < count; ++i)
            ranks.push_back(i);
        const auto larger = [&mirrors](int a, int b) {
            const float areaA = mirrors[static_cast<size_t>(a)].area;
            const float areaB = mirrors[static_cast<size_t>(b)].area;
            return areaA > areaB || (areaA == areaB && a < b);
        };
        std::sort(ranks.begin(), ranks.end(), larger);
        for (int r = available; r < count; ++r)
            mirrors[static_cast<size_t>(ranks[static_cast<size_t>(r)])].granted = false;
    }
    mirrorPassesPromised += std::min(available, count);
    // Drawn in the order seen: passes over overlapping windows meet in depth as they always have.
    for (int i = 0; i < count; ++i) {
        const CSeenMirror seen = mirrors[static_cast<size_t>(i)];
        if (!seen.granted) {
            ++traversalStats.mirrorPassesLeftOut;
            continue;
        }
        --mirrorPassesPromised;
        --mirrorPassesLeft;
        ++traversalStats.mirrorPasses;
        RenderMirror(level, seen, renderer, backToFront);
    }
}

void CPortalMap::RenderMirror(const CTraversalLevel& level, const CSeenMirror& seen, CRenderer* renderer,
                              bool backToFront)
{
    const CPortal& mirror = portals[seen.portal];
    const CVector* window = level.mirrorPoints.data() + seen.firstPoint;
    const int windowCount = seen.pointCount;
    const unsigned int depth = ++mirrorDepth;
    if (depth == 1)
        renderer->EnableStencil(true);
    // Nothing of the pass reaches past its window's pixels.
    HoldToWindow(renderer, depth, seen);

    // Mark the visible part of the mirror: depth - 1 becomes depth where it passes depth.
    renderer->StencilIncrement(static_cast<uint8_t>(depth - 1), false);
    renderer->EnableColorWrite(false);
    renderer->EnableDepthWrite(false);
    renderer->EnableCulling(false);
    mirror.DrawWindow(renderer, window, windowCount);
    renderer->EnableCulling(true);
    renderer->EnableDepthWrite(true);
    renderer->EnableColorWrite(true);

    traversalStats.AddWindow(seen.portal, true, depth - 1, window, windowCount, mirrorPlanePoints,
                             mirrorPlaneNormals);
    if (depth > traversalStats.mirrorLevels)
        traversalStats.mirrorLevels = depth;
    renderer->StencilEqual(static_cast<uint8_t>(depth));
    const CVector& planePoint = vertices[mirror.vertexIndices[0]].position;
    const CVector& n = mirror.normal;
    mirrorPlaneNormals[depth - 1] = n;
    mirrorPlanePoints[depth - 1] = planePoint;
    // The volume through the window, mirrored in the mirror's plane.
    CFrustum reflected;
    reflected.direction = ReflectDirection(level.direction, n);
    reflected.eye = level.eye.Add(n.Scale(-2.0f * level.eye.Subtract(planePoint).Dot(n)));
    const CVector* planes = level.mirrorPlanes.data() + seen.firstPlane;
    for (int i = 0; i < seen.planeCount; ++i)
        reflected.AddPlane(ReflectDirection(planes[i], n));

    renderer->PushMatrix();
    const CObjectFrame camera = renderer->GetViewFrame().Reflected(planePoint, n, kReflectedCameraOffset);
    renderer->LoadIdentity();
    renderer->Rotate(180.0f, 0.0f, 1.0f, 0.0f);
    renderer->ApplyCameraFrame(&camera);
    renderer->SetClipPlane(&mirrorPlaneNormals[depth - 1], &mirrorPlanePoints[depth - 1]);
    // The reflected view reverses the winding of every polygon.
    renderer->SetFrontFaceClockwise(!renderer->IsFrontFaceClockwise());
    Render(renderer, reflected, seen.sector, backToFront);
    renderer->SetFrontFaceClockwise(!renderer->IsFrontFaceClockwise());
    renderer->PopMatrix();
    if (depth <= 1)
        renderer->DisableClipPlane();
    else
        renderer->SetClipPlane(&mirrorPlaneNormals[depth - 2], &mirrorPlanePoints[depth - 2]);

    // Put the mirror plane's depth over the window, return its stencil to depth - 1 and
    // draw the translucent surface.
    renderer->EnableCulling(false);
    renderer->SetDepthFunc(kDepthAlways);
    renderer->StencilDecrement(static_cast<uint8_t>(depth), true);
    mirror.DrawWindowSurface(renderer, window, windowCount, true, sectors[seen.sector].lightmaps, &lights);
    renderer->SetDepthFunc(kDepthLessEqual);
    renderer->EnableCulling(true);
    RestoreEnclosingStencil(renderer, depth);
    ReleaseWindow(renderer, depth);
    --mirrorDepth;
}
