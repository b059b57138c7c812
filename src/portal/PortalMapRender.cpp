#include "geometry/Vertex.h"
#include "portal/Frustum.h"
#include "portal/PolygonClipping.h"
#include "portal/IndexList.h"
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
    CIndexList visits;
    visits.head.value = -1;
    CIndexNode** visited = visitedSlots != nullptr ? visitedSlots + mirrorDepth * sectorCount : nullptr;
    for (int i = 0; i < sectorCount; ++i)
        visited[i] = nullptr;

    if (startSector == -1) {
        for (int i = 0; i < sectorCount; ++i) {
            if (sectors[i].Contains(frustum.eye, vertices)) {
                startSector = i;
                break;
            }
        }
    }
    if (mirrorDepth == 0)
        traversalStats.startSector = startSector;
    if (startSector != -1)
        RenderSector(startSector, renderer, frustum, backToFront, visited, &visits.head);

    DrawObjects(renderer);

    if (backToFront) {
        for (const CIndexNode* n = visits.tail.prev; n != &visits.head; n = n->prev)
            sectors[n->value].Draw(vertices, renderer, &lights);
    } else {
        for (const CIndexNode* n = visits.head.next; n != &visits.tail; n = n->next)
            sectors[n->value].Draw(vertices, renderer, &lights);
    }
    visits.Clear();
}

void CPortalMap::DrawObjects(CRenderer* renderer)
{
    if (mirrorDepth != 0)
        avatar.Draw(renderer, lights, ambientColor);
    prop.Draw(renderer, lights, ambientColor);
}

void CPortalMap::RenderSector(int sector, CRenderer* renderer, const CFrustum& frustum, bool backToFront,
                              CIndexNode** visited, CIndexNode* parent)
{
    if (sector < 0 || sector >= sectorCount || traversalDepth >= kMaxTraversalDepth)
        return;
    if (visited[sector] == nullptr) {
        // A node taken from the pool without appending it anywhere.
        CIndexNode* node = g_indexNodePool.NewNode(sector, false);
        node->prev = parent;
        node->next = parent->next;
        parent->next->prev = node;
        parent->next = node;
        visited[sector] = node;
        ++traversalStats.sectorsVisited;
    }
    int planeCount = 0;
    for (const CVectorNode* m = frustum.planes.head.next; m != &frustum.planes.tail; m = m->next)
        ++planeCount;
    traversalStats.AddWalk(planeCount);
    ++traversalDepth;
    const CSector& s = sectors[sector];
    CFrustum through;
    for (int pass = 0; pass < 2; ++pass) {
        const bool mirrorPass = pass == 0;
        for (int i = 0; i < s.portalCount; ++i) {
            const CPortal& portal = portals[s.portalIndices[i]];
            if (portal.mirror != mirrorPass)
                continue;
            if (!portal.IsVisible(frustum, vertices, sector))
                continue;
            through.ClearPlanes();
            if (!portal.BuildFrustum(frustum, through, vertices))
                continue;
            if (portal.mirror) {
                if (mirrorDepth < kMaxMirrorDepth)
                    RenderMirror(portal, sector, renderer, frustum, through, backToFront);
                continue;
            }
            CVector window[kMaxClipPoints];
            int windowCount = 0;
            portal.ClipWindow(frustum, vertices, window, windowCount);
            traversalStats.AddWindow(s.portalIndices[i], false, mirrorDepth, window, windowCount, mirrorPlanePoints,
                                     mirrorPlaneNormals);
            const CVector& v0 = vertices[portal.vertexIndices[0]].position;
            const int next = through.eye.Subtract(v0).Dot(portal.normal) > 0.0f ? portal.backSector
                                                                                 : portal.frontSector;
            if (next != parent->value)
                RenderSector(next, renderer, through, backToFront, visited, visited[sector]);
        }
    }
    --traversalDepth;
}
