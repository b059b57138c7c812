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
    // Every lit lightmap the frame samples is prepared before its first draw, as far as the
    // light target holds them.
    litDraws.clear();
    passEyes.resize(static_cast<size_t>(traversal.PassCount()));
    if (traversal.PassCount() == 0)
        return;
    passEyes[0] = renderer->GetViewFrame().position;
    ListLitDraws(renderer, 0);
    litDrawn = 0;
    litPrepared = 0;
    PrepareLitDraws(renderer);
    DrawPass(renderer, 0);
}

void CPortalMap::ListLitDraws(CRenderer* renderer, int pass)
{
    const CTraversalPass& listed = traversal.GetPass(pass);
    const CSeenMirror* mirrors = traversal.Mirrors(listed);
    for (int i = 0; i < listed.mirrorCount; ++i) {
        const CSeenMirror& seen = mirrors[i];
        if (seen.pass < 0)
            continue;
        // The camera is set up as the mirror pass sets it, so that it is the same.
        renderer->PushMatrix();
        LoadReflectedCamera(renderer, portals[seen.portal]);
        passEyes[static_cast<size_t>(seen.pass)] = renderer->GetViewFrame().position;
        ListLitDraws(renderer, seen.pass);
        renderer->PopMatrix();
        litDraws.push_back(LitDraw{pass, -1, i});
    }
    const int* drawOrder = traversal.DrawOrder(listed);
    for (int i = 0; i < listed.sectorCount; ++i)
        litDraws.push_back(LitDraw{pass, drawOrder[i], -1});
}

void CPortalMap::PrepareLitDraws(CRenderer* renderer)
{
    const int count = static_cast<int>(litDraws.size());
    if (litDrawn < litPrepared || litDrawn >= count)
        return;
    // Once the target is full, the draws prepared are drawn before the next batch is
    // prepared, from an empty target. A draw whose lightmaps alone fill the target is
    // drawn by itself.
    renderer->BeginLightPreparation();
    int end = litDrawn;
    int eyePass = -1;
    for (; end < count; ++end) {
        const LitDraw& draw = litDraws[static_cast<size_t>(end)];
        if (draw.pass != eyePass) {
            eyePass = draw.pass;
            renderer->SetLightPreparationEye(passEyes[static_cast<size_t>(eyePass)]);
        }
        if (draw.sector >= 0) {
            sectors[draw.sector].PrepareLights(vertices, renderer, &lights);
        } else {
            const CSeenMirror& seen = traversal.Mirrors(traversal.GetPass(draw.pass))[draw.mirror];
            portals[seen.portal].PrepareWindowSurfaceLights(renderer, traversal.MirrorPoints(seen), seen.pointCount,
                                                            sectors[seen.sector].lightmaps, &lights);
        }
        if (renderer->IsLightPreparationFull())
            break;
    }
    renderer->EndLightPreparation();
    litPrepared = end > litDrawn ? end : end + 1;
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
    DrawSectors(renderer, drawn);
}

void CPortalMap::DrawSectors(CRenderer* renderer, const CTraversalPass& pass)
{
    const int* drawOrder = traversal.DrawOrder(pass);
    for (int i = 0; i < pass.sectorCount; ++i) {
        // Its lit lightmaps are all prepared (as the sector's whole draw), whatever is drawn.
        PrepareLitDraws(renderer);
        const CSector& sector = sectors[drawOrder[i]];
        int runCount = 0;
        const CPolygonRun* runs = traversal.Runs(pass, i, runCount);
        for (int r = 0; r < runCount; ++r)
            sector.DrawRun(vertices, renderer, &lights, runs[r].first, runs[r].count);
        ++litDrawn;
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
