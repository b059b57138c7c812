#include "geometry/Vertex.h"
#include "math/ObjectFrame.h"
#include "portal/Frustum.h"
#include "portal/PolygonClipping.h"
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

} // namespace

void CPortalMap::RenderMirror(const CPortal& mirror, int sector, CRenderer* renderer, const CFrustum& frustum,
                              const CFrustum& through, bool backToFront)
{
    const unsigned int level = ++mirrorDepth;
    if (level == 1)
        renderer->EnableStencil(true);

    // Mark the visible part of the mirror: level - 1 becomes level where it passes depth.
    renderer->StencilIncrement(static_cast<uint8_t>(level - 1), false);
    renderer->EnableColorWrite(false);
    renderer->EnableDepthWrite(false);
    renderer->EnableCulling(false);
    CVector window[kMaxClipPoints];
    int windowCount = 0;
    mirror.DrawStencilWindow(renderer, vertices, frustum, window, windowCount);
    renderer->EnableCulling(true);
    renderer->EnableDepthWrite(true);
    renderer->EnableColorWrite(true);

    if (windowCount > 0) {
        traversalStats.AddWindow(static_cast<int>(&mirror - portals), true, level - 1, window, windowCount,
                                 mirrorPlanePoints, mirrorPlaneNormals);
        if (level > traversalStats.mirrorLevels)
            traversalStats.mirrorLevels = level;
        ++traversalStats.mirrorPasses;
        renderer->StencilEqual(static_cast<uint8_t>(level));
        const CVector& planePoint = vertices[mirror.vertexIndices[0]].position;
        mirrorPlaneNormals[level - 1] = mirror.normal;
        mirrorPlanePoints[level - 1] = planePoint;
        CFrustum reflected;
        through.Reflect(planePoint, mirror.normal, reflected);

        renderer->PushMatrix();
        const CObjectFrame camera =
            renderer->GetViewFrame().Reflected(planePoint, mirror.normal, kReflectedCameraOffset);
        renderer->LoadIdentity();
        renderer->Rotate(180.0f, 0.0f, 1.0f, 0.0f);
        renderer->ApplyCameraFrame(&camera);
        renderer->SetClipPlane(&mirrorPlaneNormals[level - 1], &mirrorPlanePoints[level - 1]);
        // The reflected view reverses the winding of every polygon.
        renderer->SetFrontFaceClockwise(!renderer->IsFrontFaceClockwise());
        Render(renderer, reflected, sector, backToFront);
        renderer->SetFrontFaceClockwise(!renderer->IsFrontFaceClockwise());
        renderer->PopMatrix();
        if (level <= 1)
            renderer->DisableClipPlane();
        else
            renderer->SetClipPlane(&mirrorPlaneNormals[level - 2], &mirrorPlanePoints[level - 2]);

        // Put the mirror plane's depth over the window, return its stencil to level - 1
        // and draw the translucent surface.
        renderer->EnableCulling(false);
        renderer->SetDepthFunc(kDepthAlways);
        renderer->StencilDecrement(static_cast<uint8_t>(level), true);
        mirror.DrawWindowSurface(renderer, window, windowCount, true, sectors[sector].lightmaps, &lights);
        renderer->SetDepthFunc(kDepthLessEqual);
        renderer->EnableCulling(true);
    }
    RestoreEnclosingStencil(renderer, level);
    --mirrorDepth;
}
