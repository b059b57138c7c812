/*
 * Adapts the mesh sweep to the sphere query interface, handing over the mesh's own tree to narrow
 * the search.
 */
#include "physics/MeshSphereQuery.h"

#include "geometry/Mesh.h"
#include "physics/MeshQueries.h"

bool CMeshSphereQuery::Sweep(const CVector& centre, const CVector& displacement, float radius, float& fraction,
                             CVector& contactNormal, EContactFeature& feature) const
{
    CPolygon* hitPolygon = nullptr;
    if (!SweepSphereAgainstMesh(m_mesh.polygons, m_mesh.polygonCount, m_mesh.vertices, m_mesh.vertexCount, centre,
                                displacement, radius, fraction, contactNormal, hitPolygon, nullptr, &m_mesh.tree))
        return false;
    // Reached only on a contact, so a miss leaves feature untouched; a vertex contact arrives with
    // hitPolygon null.
    feature = ContactFeatureOf(hitPolygon, contactNormal);
    return true;
}
