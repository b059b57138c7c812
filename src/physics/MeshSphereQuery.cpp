#include "physics/MeshSphereQuery.h"

#include "geometry/Mesh.h"
#include "physics/MeshQueries.h"

bool CMeshSphereQuery::Sweep(const CVector& centre, const CVector& displacement, float radius, float& fraction,
                             CVector& contactNormal) const
{
    CPolygon* hitPolygon = nullptr;
    return SweepSphereAgainstMesh(m_mesh.polygons, m_mesh.polygonCount, m_mesh.vertices, m_mesh.vertexCount, centre,
                                  displacement, radius, fraction, contactNormal, hitPolygon, nullptr);
}
