/*
 * Draws reflections, one nested level per mirror, by narrowing the stencil, the scissor rectangle
 * and the clip plane to the mirror's window and then running the enclosing pass's drawing again
 * under a reflected camera. RenderMirror and DrawPass call each other, with mirrorDepth as the
 * level. Each level keeps its plane and rectangle in element depth - 1 of the map's arrays, so on
 * the way out the enclosing level's state is set again from element depth - 2.
 */
#include <algorithm>

#include "geometry/Vertex.h"
#include "math/ObjectFrame.h"
#include "portal/Frustum.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"
#include "portal/PortalTolerances.h"
#include "portal/Sector.h"
#include "render/Renderer.h"
#include "render/RendererCodes.h"

namespace {

// The stencil test of the level enclosing level: off outside every mirror, otherwise
// limited to the enclosing mirror's window.
void RestoreEnclosingStencil(CRenderer* renderer, unsigned int level)
{
    // level is the one being left: leaving level 2 limits drawing to stencil value 1, leaving
    // level 1 ends the test.
    if (level <= 1)
        renderer->EnableStencil(false);
    else
        renderer->StencilEqual(static_cast<uint8_t>(level - 1));
}

} // namespace

CPortalTraversal::MirrorLimits CPortalMap::MirrorLimits(CRenderer* renderer) const
{
    CPortalTraversal::MirrorLimits limits{mirrorPassBudget, false, CObjectFrame(), 0, 0, 0.0f, reflectionCulling};
    // With the test switched off the grid is not asked for, and the camera keeps its default
    // because nothing was measured against it.
    limits.pixelTest = mirrorPixelTest && renderer->GetPixelGrid(limits.width, limits.height, limits.focalLength);
    if (limits.pixelTest)
        limits.camera = renderer->GetViewFrame();
    return limits;
}

void CPortalMap::HoldToWindow(CRenderer* renderer, unsigned int depth, const CSeenMirror& seen)
{
    const bool enclosed = depth > 1 && mirrorScissored[depth - 2];
    // Without bounds of its own the level takes over the enclosing rectangle, which is already set
    // in the renderer, so that deeper levels are still cut to it.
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
        // Disjoint rectangles give an empty one instead of a negative size: x 200 to 230 within
        // 100 to 150 yields x1 - x0 = -50, so width 0.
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

void CPortalMap::LoadReflectedCamera(CRenderer* renderer, const CPortal& mirror) const
{
    const CVector& planePoint = vertices[mirror.vertexIndices[0]].position;
    // Read before LoadIdentity, which replaces the matrix holding the enclosing camera.
    const CObjectFrame camera = renderer->GetViewFrame().Reflected(planePoint, mirror.normal, kReflectedCameraOffset);
    renderer->LoadIdentity();
    renderer->Rotate(180.0f, 0.0f, 1.0f, 0.0f);
    renderer->ApplyCameraFrame(&camera);
}

void CPortalMap::RenderMirror(CRenderer* renderer, const CSeenMirror& seen)
{
    const CPortal& mirror = portals[seen.portal];
    const CVector* window = traversal.MirrorPoints(seen);
    const int windowCount = seen.pointCount;
    const unsigned int depth = ++mirrorDepth;
    if (depth == 1)
        renderer->EnableStencil(true);
    // Nothing of the pass reaches past its window's pixels.
    HoldToWindow(renderer, depth, seen);

    // Mark the visible part of the mirror: depth - 1 becomes depth where it passes depth.
    renderer->StencilIncrement(static_cast<uint8_t>(depth - 1), false);
    // Marking touches only the stencil; colour and depth stay as they were. Culling is off because
    // the winding in force depends on how many mirrors enclose this one.
    renderer->EnableColorWrite(false);
    renderer->EnableDepthWrite(false);
    renderer->EnableCulling(false);
    mirror.DrawWindow(renderer, window, windowCount);
    renderer->EnableCulling(true);
    renderer->EnableDepthWrite(true);
    renderer->EnableColorWrite(true);

    // A nested mirror raises 1 to 2 only where this window left 1, so its reflection cannot spill
    // outside this one.
    renderer->StencilEqual(static_cast<uint8_t>(depth));
    const CVector& planePoint = vertices[mirror.vertexIndices[0]].position;
    mirrorPlaneNormals[depth - 1] = mirror.normal;
    mirrorPlanePoints[depth - 1] = planePoint;

    renderer->PushMatrix();
    LoadReflectedCamera(renderer, mirror);
    renderer->SetClipPlane(&mirrorPlaneNormals[depth - 1], &mirrorPlanePoints[depth - 1]);
    // The reflected view reverses the winding of every polygon.
    renderer->SetFrontFaceClockwise(!renderer->IsFrontFaceClockwise());
    // Nested mirrors are drawn in here and must leave mirrorDepth, stencil, scissor and clip plane
    // as they found them.
    DrawPass(renderer, seen.pass);
    renderer->SetFrontFaceClockwise(!renderer->IsFrontFaceClockwise());
    renderer->PopMatrix();
    if (depth <= 1)
        renderer->DisableClipPlane();
    else
        renderer->SetClipPlane(&mirrorPlaneNormals[depth - 2], &mirrorPlanePoints[depth - 2]);

    // Put the mirror plane's depth over the window, return its stencil to depth - 1 and
    // draw the translucent surface.
    renderer->EnableCulling(false);
    // The reflection left its own depths in the window, some possibly nearer than the mirror, so
    // an ordinary depth test could reject the surface.
    renderer->SetDepthFunc(kDepthAlways);
    renderer->StencilDecrement(static_cast<uint8_t>(depth), true);
    // ListLitDraws put this surface right after the draws of its reflection; preparing before and
    // counting after keeps litDrawn in step with that list.
    PrepareLitDraws(renderer);
    mirror.DrawWindowSurface(renderer, window, windowCount, true, sectors[seen.sector].lightmaps, &lights);
    ++litDrawn;
    renderer->SetDepthFunc(kDepthLessEqual);
    renderer->EnableCulling(true);
    RestoreEnclosingStencil(renderer, depth);
    ReleaseWindow(renderer, depth);
    // Lowered last; DrawObjects takes any depth but 0 as being inside a mirror and would draw the
    // avatar in the main view.
    --mirrorDepth;
}
