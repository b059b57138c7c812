#pragma once

#include "math/Vector.h"
#include "portal/VectorList.h"

// A view volume: planes through the apex eye, each stored as its unit normal m. A point
// P is inside plane m when m . (P - eye) >= 0, and inside the volume when it is inside
// every plane. direction is carried along (and reflected), never used for culling.
class CFrustum {
public:
    CVector eye;
    CVector direction;
    CVectorList planes;

    CFrustum() {}
    CFrustum(const CFrustum&) = delete;
    CFrustum& operator=(const CFrustum&) = delete;
    virtual ~CFrustum() {}

    // Appends a pooled node holding normal, normalised; returns the result of Normalize
    // (the node stays in the list when that fails).
    bool AddPlane(const CVector& normal);
    // Empties planes into the vector node pool.
    void ClearPlanes();
    // out = this volume mirrored in the plane through planePoint with unit normal
    // planeNormal: its planes are replaced, eye and direction reflected. out must not
    // be this frustum.
    void Reflect(const CVector& planePoint, const CVector& planeNormal, CFrustum& out) const;
};
