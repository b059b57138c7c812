/*
 * Flattens a map's portals in two passes: first each portal with its corners, then each sector's
 * links. Portals keep their index, while corners and links are found through offsets into shared
 * arrays. Everything is copied, normals included, so Build must follow the plane computation and
 * run again after a change to the portals or their corners.
 */
#include "portal/PortalLayout.h"

#include "geometry/Vertex.h"
#include "portal/Portal.h"
#include "portal/Sector.h"
#include "portal/WindowMerge.h"

void CPortalLayout::Build(const CSector* sectors, int sectorCount, const CPortal* portals, int portalCount,
                          const CVertex* vertices)
{
    Clear();
    m_portals.reserve(static_cast<std::size_t>(portalCount > 0 ? portalCount : 0));
    std::vector<CVector> outline;
    for (int p = 0; p < portalCount; ++p) {
        const CPortal& portal = portals[p];
        const int cornerCount = portal.cornerCount > 0 ? portal.cornerCount : 0;
        const CPackedVector corner0 =
            cornerCount > 0 ? CPackedVector::Pack(vertices[portal.vertexIndices[0]].position) : CPackedVector{};
        outline.clear();
        for (int k = 0; k < cornerCount; ++k)
            outline.push_back(vertices[portal.vertexIndices[k]].position);
        // The corner count so far is read before this portal's own corners are added, which makes
        // it their start: after portals with 4 and 3 corners the next one starts at 7.
        m_portals.push_back(Portal{CPackedVector::Pack(portal.normal), corner0, static_cast<int>(m_corners.size()),
                                   cornerCount, portal.frontSector, portal.backSector, portal.mirror,
                                   IsZeroAreaWindow(outline.data(), cornerCount)});
        for (const CVector& corner : outline)
            m_corners.push_back(CPackedVector::Pack(corner));
    }
    m_firstLink.reserve(static_cast<std::size_t>(sectorCount > 0 ? sectorCount : 0) + 1);
    for (int s = 0; s < sectorCount; ++s) {
        m_firstLink.push_back(static_cast<int>(m_links.size()));
        const CSector& sector = sectors[s];
        for (const bool mirrors : {true, false}) {
            for (int i = 0; i < sector.portalCount; ++i) {
                const int p = sector.portalIndices[i];
                const CPortal& portal = portals[p];
                if (portal.mirror == mirrors)
                    m_links.push_back(Link{p, portal.frontSector == s ? portal.backSector : portal.frontSector});
            }
        }
    }
    // The closing entry gives the last sector an end. Sectors with 2, 0 and 3 links give 0, 2, 2,
    // 5, where the equal pair marks the empty one.
    m_firstLink.push_back(static_cast<int>(m_links.size()));
}

void CPortalLayout::Clear()
{
    m_portals.clear();
    m_corners.clear();
    m_firstLink.clear();
    m_links.clear();
}
