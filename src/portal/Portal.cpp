/*
 * Holds a portal's corner array and derives its unit normal. Allocate comes first, then the caller
 * fills vertexIndices, and only then can ComputePlane read them.
 */
#include "portal/Portal.h"

#include "geometry/Vertex.h"
#include "portal/PortalTolerances.h"

CPortal::~CPortal() { delete[] vertexIndices; }

void CPortal::Allocate(int cornerCount_)
{
    delete[] vertexIndices;
    vertexIndices = cornerCount_ > 0 ? new int[cornerCount_] : nullptr;
    cornerCount = cornerCount_ > 0 ? cornerCount_ : 0;
    normal = CVector(0.0f, 0.0f, 0.0f);
}

void CPortal::ComputePlane(const CVertex* vertices)
{
    if (cornerCount < 2)
        return;
    if (cornerCount == 2) {
        const CVector& v0 = vertices[vertexIndices[0]].position;
        const CVector& v1 = vertices[vertexIndices[1]].position;
        if (v0.z == 0.0f && v1.z == 0.0f) {
            const CVector d = v1.Subtract(v0);
            // The segment direction turned a quarter: d = (1, 0) gives (0, 1), so swapping the two
            // corners flips the normal.
            normal = CVector(-d.y, d.x, 0.0f);
            normal.Normalize();
        } else {
            normal = CVector(0.0f, 0.0f, 0.0f);
        }
        return;
    }
    normal = CVector(0.0f, 0.0f, 0.0f);
    for (int i = 0; i + 2 < cornerCount; ++i) {
        const CVector& middle = vertices[vertexIndices[i + 1]].position;
        const CVector a = vertices[vertexIndices[i]].position.Subtract(middle);
        const CVector b = vertices[vertexIndices[i + 2]].position.Subtract(middle);
        // Corners (0,0,0), (1,0,0), (1,1,0) give a = (-1,0,0), b = (0,1,0) and normal (0,0,-1).
        normal = a.Cross(b);
        if (normal.Dot(normal) > kMinPlaneCrossSquared) {
            normal.Normalize();
            return;
        }
    }
}
