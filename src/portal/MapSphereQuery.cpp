/*
 * Adapts the portal map's sphere test to the general sweep interface, dropping the sector and
 * portal it reports.
 */
#include "portal/MapSphereQuery.h"

#include "portal/PortalMap.h"

bool CMapSphereQuery::Sweep(const CVector& centre, const CVector& displacement, float radius, float& fraction,
                            CVector& contactNormal, EContactFeature& feature) const
{
    CPolygon* hitPolygon = nullptr;
    CSector* hitSector = nullptr;
    CPortal* hitPortal = nullptr;
    if (!m_map.SphereHit(centre, displacement, radius, fraction, hitPolygon, contactNormal, hitSector, hitPortal))
        return false;
    // Set only on a hit; after a miss feature keeps the caller's value.
    feature = ContactFeatureOf(hitPolygon, contactNormal);
    return true;
}
