#include <vector>

#include "geometry/Vertex.h"
#include "math/IndexList.h"
#include "portal/Frustum.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "render/Renderer.h"

void CPortalMap::Render(CRenderer* renderer, const CFrustum& frustum, int startSector, bool backToFront)
{
    if (mirrorDepth > kMaxMirrorDepth)
        return;
    if (mirrorDepth == 0)
        traversalStats.Reset();
    // The outermost call starts the frame's mirror budget.
    if (renderNesting++ == 0)
        BeginMirrorBudget(renderer);
    CIndexList visits;
    visits.head.value = -1;
    const int start = startSector != -1 ? startSector : FindStartSector(frustum.eye);
    if (mirrorDepth == 0)
        traversalStats.startSector = start;
    CTraversalLevel& level = levels[mirrorDepth];
    if (start >= 0 && start < sectorCount) {
        Traverse(level, frustum, start, &visits.head);
        DrawMirrors(level, renderer, backToFront);
    }

    DrawObjects(renderer);

    // The visit list in drawing order, read once: both passes below then run down an
    // array, their loads of sectors independent of each other.
    std::vector<int>& drawOrder = level.drawOrder;
    drawOrder.clear();
    if (backToFront) {
        for (const CIndexNode* n = visits.tail.prev; n != &visits.head; n = n->prev)
            drawOrder.push_back(n->value);
    } else {
        for (const CIndexNode* n = visits.head.next; n != &visits.tail; n = n->next)
            drawOrder.push_back(n->value);
    }
    DrawSectors(renderer, drawOrder);
    visits.Clear();
    --renderNesting;
}

void CPortalMap::DrawSectors(CRenderer* renderer, const std::vector<int>& drawOrder)
{
    // The lit lightmaps of as many sectors as the light target holds in one framebuffer
    // bind, then those sectors; then the same from the first sector left out, until all
    // are drawn. A sector whose lightmaps alone fill the target is drawn by itself.
    const size_t count = drawOrder.size();
    for (size_t next = 0; next < count;) {
        renderer->BeginLightPreparation();
        size_t end = next;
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
