#pragma once

#include <cstddef>
#include <vector>

#include "math/Vector.h"
#include "portal/PackedVector.h"

class CPortal;
class CSector;
class CVertex;

// What the traversal reads of the map's portals, packed once the map is prepared: each
// sector's portals next to each other, its mirrors first and otherwise in its own order,
// with the sector on their other side, and every portal's plane and corner positions in
// flat arrays. A walk then reads a few contiguous runs instead of following the sector,
// its portal list, each portal and each of its corner indices into the vertex array.
class CPortalLayout {
public:
    struct Portal {
        CPackedVector normal;   // the portal's unit plane normal
        CPackedVector corner0;  // the position of its corner 0 (unset without corners)
        int firstCorner;        // into corners
        int cornerCount;
        int frontSector;
        int backSector;
        bool mirror;
        bool zeroArea;  // its outline has no area worth looking through (IsZeroAreaWindow)
    };
    // One portal of a sector.
    struct Link {
        int portal;  // index into the map's portals (and into portals here)
        int other;   // the sector on its other side: its back sector seen from its front, else its front
    };

    // Packs sectors' portal lists and the portals' corners; every portal index of a sector
    // must be below portalCount.
    void Build(const CSector* sectors, int sectorCount, const CPortal* portals, int portalCount,
               const CVertex* vertices);
    void Clear();

    const Link* LinksBegin(int sector) const { return m_links.data() + m_firstLink[Index(sector)]; }
    const Link* LinksEnd(int sector) const { return m_links.data() + m_firstLink[Index(sector) + 1]; }
    const Portal& GetPortal(int portal) const { return m_portals[Index(portal)]; }
    const CPackedVector* Corners(const Portal& portal) const { return m_corners.data() + portal.firstCorner; }
    int PortalCount() const { return static_cast<int>(m_portals.size()); }
    int SectorCount() const { return m_firstLink.empty() ? 0 : static_cast<int>(m_firstLink.size()) - 1; }

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

    std::vector<Portal> m_portals;
    std::vector<CPackedVector> m_corners;
    std::vector<int> m_firstLink;  // per sector, and one past the last
    std::vector<Link> m_links;
};
