#pragma once

#include "physics/SphereQuery.h"

class CMesh;

// Sphere sweeps against all enabled polygons of a mesh and, when none is touched, all of
// its vertices. The mesh is not owned and must outlive the query.
class CMeshSphereQuery : public CSphereQuery {
public:
    explicit CMeshSphereQuery(const CMesh& mesh) : m_mesh(mesh) {}

    bool Sweep(const CVector& centre, const CVector& displacement, float radius, float& fraction,
               CVector& contactNormal, EContactFeature& feature) const override;

private:
    const CMesh& m_mesh;
};
