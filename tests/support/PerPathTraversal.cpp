/*
 * Finds the sectors visible from a start sector by plain recursion over portals. Run resets the
 * results and starts Walk, which marks its sector, narrows the view volume at each portal it can
 * see through and calls itself for the sector behind. No sector is remembered as finished, so the
 * work can grow with the number of paths, and the walk limit bounds it.
 */
#include "PerPathTraversal.h"

#include "portal/Frustum.h"
#include "portal/PolygonClipping.h"
#include "portal/Portal.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "portal/WindowMerge.h"

bool CPerPathTraversal::Run(const CPortalMap& map, const CFrustum& frustum, int start, long long walkLimit,
                            bool zeroAreaInvisible)
{
    m_zeroAreaInvisible = zeroAreaInvisible;
    drawn.assign(static_cast<size_t>(map.sectorCount), false);
    walks = 0;
    m_limit = walkLimit;
    if (start >= 0 && start < map.sectorCount)
        Walk(map, start, frustum, -1);
    return walks <= walkLimit;
}

std::vector<int> CPerPathTraversal::DrawnSectors() const
{
    std::vector<int> sectors;
    for (size_t s = 0; s < drawn.size(); ++s)
        if (drawn[s])
            sectors.push_back(int(s));
    return sectors;
}

void CPerPathTraversal::Walk(const CPortalMap& map, int sector, const CFrustum& frustum, int parent)
{
    // The walk that exceeds the limit is still counted, so walks ends at m_limit + 1; that stops
    // the loops of the callers and makes Run return false.
    if (++walks > m_limit)
        return;
    drawn[static_cast<size_t>(sector)] = true;
    const CSector& s = *map.GetSector(sector);
    // These are reused for each portal and so cleared before use. They are local to this call, so
    // deeper walks cannot overwrite the volume they were given.
    CFrustum built;
    CFrustum through;
    for (int i = 0; i < s.portalCount && walks <= m_limit; ++i) {
        const CPortal& portal = map.portals[s.portalIndices[i]];
        if (portal.mirror || !portal.IsVisible(frustum, map.vertices, sector))
            continue;
        if (m_zeroAreaInvisible) {
            CVector window[kMaxClipPoints];
            int windowCount = 0;
            // A portal whose window cannot be clipped is not skipped here; BuildFrustum decides
            // about it.
            if (portal.ClipWindow(frustum, map.vertices, window, windowCount) &&
                IsZeroAreaWindow(window, windowCount))
                continue;
        }
        built.ClearPlanes();
        if (!portal.BuildFrustum(frustum, built, map.vertices))
            continue;
        // BuildFrustum appends an edge plane once for each old plane it crosses inside the
        // volume; the repeats bound nothing more, and dropping them keeps the plane count
        // from doubling along a path.
        through.ClearPlanes();
        through.eye = built.eye;
        through.direction = built.direction;
        const CVectorNode* previous = nullptr;
        for (const CVectorNode* m = built.planes.head.next; m != &built.planes.tail; m = m->next) {
            // Each plane is compared with its direct predecessor in built, so A, A, B, A becomes
            // A, B, A.
            if (previous == nullptr || previous->value.x != m->value.x || previous->value.y != m->value.y ||
                previous->value.z != m->value.z)
                through.planes.NewNode(true)->value = m->value;
            previous = m;
        }
        const int next = portal.frontSector == sector ? portal.backSector : portal.frontSector;
        // Only the step straight back is barred; longer loops through other sectors are followed.
        // The start has parent -1, which the range check excludes anyway.
        if (next != parent && next >= 0 && next < map.sectorCount)
            Walk(map, next, through, sector);
    }
}
