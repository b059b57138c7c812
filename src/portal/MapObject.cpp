/*
 * Draws a whole mesh in one colour, sampled at its frame's position, with its frame and scale
 * confined between PushMatrix and PopMatrix.
 */
#include "portal/MapObject.h"

#include "geometry/LightList.h"
#include "render/Renderer.h"

void CMapObject::Draw(CRenderer* renderer, const CLightList& lights, CColor ambient) const
{
    const CColor color = lights.LightAt(frame.position, ambient);
    renderer->PushMatrix();
    renderer->ApplyObjectFrame(&frame);
    renderer->Scale(scale.x, scale.y, scale.z);
    renderer->DrawMesh(mesh, &color, 255);
    renderer->PopMatrix();
}
