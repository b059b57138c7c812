#pragma once

#include <vector>

class CFrustum;
class CPortalMap;

// The portal traversal that follows every path on its own: a sector is walked again for
// each path that reaches it, with the view volume narrowed along that path by
// CPortal::IsVisible and CPortal::BuildFrustum. Kept as the reference the map's own
// traversal is checked against. Only openings are looked through; mirrors are not.
// Optionally an opening whose part inside the view volume has no area is not looked
// through either.
class CPerPathTraversal {
public:
    std::vector<bool> drawn;  // per sector: reached by some path
    long long walks = 0;

    // Walks from start seen through frustum. False (drawn incomplete) when it would take
    // more than walkLimit walks.
    bool Run(const CPortalMap& map, const CFrustum& frustum, int start, long long walkLimit,
             bool zeroAreaInvisible = false);

    // The sectors in drawn, in index order.
    std::vector<int> DrawnSectors() const;

private:
    void Walk(const CPortalMap& map, int sector, const CFrustum& frustum, int parent);

    long long m_limit = 0;
    bool m_zeroAreaInvisible = false;
};
