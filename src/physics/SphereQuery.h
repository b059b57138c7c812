#pragma once

#include "math/Vector.h"
#include "physics/ContactFeature.h"

// A swept-sphere collision query against some fixed geometry.
class CSphereQuery {
public:
    virtual ~CSphereQuery() {}

    // The sphere of radius moves from centre by displacement. On a contact strictly
    // below fraction (in/out), lowers fraction to the contact's and writes the unit
    // contact normal (from the touched feature towards the centre) and the feature;
    // otherwise leaves all three unchanged and returns false.
    virtual bool Sweep(const CVector& centre, const CVector& displacement, float radius, float& fraction,
                       CVector& contactNormal, EContactFeature& feature) const = 0;
};
