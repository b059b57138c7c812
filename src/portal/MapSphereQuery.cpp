#include "portal/MapSphereQuery.h"

#include "portal/PortalMap.h"

bool CMapSphereQuery::Sweep(const CVector& centre, const CVector& displacement, float radius, float& fraction,
                            CVector& contactNormal) const
{
    CPolygon* hitPolygon = nullptr;
    CSector* hitSector = nullptr;
    CPortal* hitPortal = nullptr;
    return m_map.SphereHit(centre, displacement, radius, fraction, hitPolygon, contactNormal, hitSector, hitPortal);
}
