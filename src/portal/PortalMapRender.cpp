#include "geometry/Vertex.h"
#include "portal/Frustum.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "render/Renderer.h"

void CPortalMap::Render(CRenderer* renderer, const CFrustum& frustum, int startSector, bool backToFront)
{
    if (mirrorDepth > kMaxMirrorDepth)
        return;
    const CPortalTraversal::MirrorLimits limits = MirrorLimits(renderer);
    const int start = startSector != -1 ? startSector : FindStartSector(frustum.eye);
    traversal.Traverse(sectors, sectorCount, portals, portalCount, vertices, frustum, start, mirrorDepth,
                       mirrorPlanePoints, mirrorPlaneNormals, limits, backToFront);
    for (bool& scissored : mirrorScissored)
        scissored = false;
    DrawPass(renderer, 0);
}

void CPortalMap::DrawPass(CRenderer* renderer, int pass)
{
    const CTraversalPass& drawn = traversal.GetPass(pass);
    const CSeenMirror* mirrors = traversal.Mirrors(drawn);
    // Drawn in the order seen: passes over overlapping windows meet in depth as they always have.
    for (int i = 0; i < drawn.mirrorCount; ++i)
        if (mirrors[i].pass >= 0)
            RenderMirror(renderer, mirrors[i]);
    DrawObjects(renderer);
    DrawSectors(renderer, traversal.DrawOrder(drawn), drawn.sectorCount);
}

void CPortalMap::DrawSectors(CRenderer* renderer, const int* drawOrder, int count)
{
    // The lit lightmaps of as many sectors as the light target holds in one framebuffer
    // bind, then those sectors; then the same from the first sector left out, until all
    // are drawn. A sector whose lightmaps alone fill the target is drawn by itself.
    for (int next = 0; next < count;) {
        renderer->BeginLightPreparation();
        int end = next;
        for (; end < count; ++end) {
            sectors[drawOrder[end]].PrepareLights(vertices, renderer, &lights);
            if (renderer->IsLightPreparationFull())
                break;
        }
        renderer->EndLightPreparation();
        if (end == next)
            ++end;
        for (; next < end; ++next)
            sectors[drawOrder[next]].Draw(vertices, renderer, &lights);
    }
}

void CPortalMap::DrawObjects(CRenderer* renderer)
{
    if (mirrorDepth != 0)
        avatar.Draw(renderer, lights, ambientColor);
    prop.Draw(renderer, lights, ambientColor);
}

int CPortalMap::FindStartSector(const CVector& eye)
{
    // A point strictly inside a sector lies in no other (sectors do not overlap), so the
    // search in order would find the same sector.
    if (lastStartSector >= 0 && lastStartSector < sectorCount) {
        const CSector& last = sectors[lastStartSector];
        if (last.ContainsStrictly(eye, vertices))
            return lastStartSector;
        for (int i = 0; i < last.portalCount; ++i) {
            const CPortal& portal = portals[last.portalIndices[i]];
            const int other = portal.frontSector == lastStartSector ? portal.backSector : portal.frontSector;
            if (other >= 0 && other < sectorCount && sectors[other].ContainsStrictly(eye, vertices)) {
                lastStartSector = other;
                return other;
            }
        }
    }
    for (int i = 0; i < sectorCount; ++i) {
        if (sectors[i].Contains(eye, vertices)) {
            lastStartSector = i;
            return i;
        }
    }
    return -1;
}
