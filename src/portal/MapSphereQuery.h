#pragma once

#include "physics/SphereQuery.h"

class CPortalMap;

// Sphere sweeps against every sector of a portal map (CPortalMap::SphereHit). The map
// is not owned and must outlive the query.
class CMapSphereQuery : public CSphereQuery {
public:
    explicit CMapSphereQuery(const CPortalMap& map) : m_map(map) {}

    bool Sweep(const CVector& centre, const CVector& displacement, float radius, float& fraction,
               CVector& contactNormal, EContactFeature& feature) const override;

private:
    const CPortalMap& m_map;
};
