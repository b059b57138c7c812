/*
 * Holds the storage of a portal map and tests rays and moving spheres against it. Allocate makes
 * the arrays, the caller fills them, and Prepare must then run before drawing, because the
 * traversal's packed layout is built there. Both queries walk the sectors in order and narrow one
 * shared fraction, so the last sector to report a hit holds the nearest one.
 */
#include "portal/PortalMap.h"

#include "geometry/Vertex.h"
#include "physics/MeshQueries.h"
#include "portal/Portal.h"
#include "portal/Sector.h"

CPortalMap::~CPortalMap() { Free(); }

void CPortalMap::Allocate(int vertexCount_, int sectorCount_, int portalCount_)
{
    Free();
    if (vertexCount_ > 0) {
        vertexCount = vertexCount_;
        vertices = new CVertex[vertexCount_];
    }
    if (sectorCount_ > 0) {
        sectorCount = sectorCount_;
        sectors = new CSector[sectorCount_];
    }
    if (portalCount_ > 0) {
        portalCount = portalCount_;
        portals = new CPortal[portalCount_];
    }
}

void CPortalMap::Free()
{
    // Pointers are nulled and counts zeroed so that a second call, such as the destructor's after
    // an explicit Free, deletes nothing twice.
    delete[] sectors;
    sectors = nullptr;
    sectorCount = 0;
    delete[] portals;
    portals = nullptr;
    portalCount = 0;
    delete[] vertices;
    vertices = nullptr;
    vertexCount = 0;
    // An index into the deleted sectors; kept, it would start the next map's search at an
    // unrelated sector.
    lastStartSector = -1;
    traversal.Clear();
}

void CPortalMap::Prepare()
{
    for (int i = 0; i < sectorCount; ++i)
        sectors[i].Prepare(vertices);
    for (int i = 0; i < portalCount; ++i)
        portals[i].ComputePlane(vertices);
    // Comes last because the layout packs the plane normals computed just above.
    traversal.Build(sectors, sectorCount, portals, portalCount, vertices);
}

CSector* CPortalMap::GetSector(int i) const { return &sectors[i]; }

void CPortalMap::SetAmbientColor(CColor color) { ambientColor.Set(color.r, color.g, color.b); }

bool CPortalMap::RayHit(const CVector& origin, const CVector& direction, float& fraction, CVector& hitPoint,
                        CPolygon*& hitPolygon, CSector*& hitSector, CPortal*& hitPortal) const
{
    bool hit = false;
    for (int i = 0; i < sectorCount; ++i) {
        CSector& sector = sectors[i];
        if (IntersectRayWithMesh(sector.polygons, sector.polygonCount, vertices, origin, direction, fraction,
                                 hitPoint, hitPolygon, &sector.tree)) {
            hitSector = &sector;
            hitPortal = nullptr;
            hit = true;
        }
    }
    return hit;
}

bool CPortalMap::SphereHit(const CVector& centre, const CVector& displacement, float radius, float& fraction,
                           CPolygon*& hitPolygon, CVector& contactNormal, CSector*& hitSector,
                           CPortal*& hitPortal) const
{
    bool hit = false;
    for (int i = 0; i < sectorCount; ++i) {
        CSector& sector = sectors[i];
        // The lowered fraction carries over: after a contact at 0.4, a later sector counts only if
        // it is touched earlier than that.
        if (SweepSphereAgainstMesh(sector.polygons, sector.polygonCount, vertices, 0, centre, displacement, radius,
                                   fraction, contactNormal, hitPolygon, &sector.collisionVertices, &sector.tree)) {
            hitSector = &sector;
            hitPortal = nullptr;
            hit = true;
        }
    }
    return hit;
}
