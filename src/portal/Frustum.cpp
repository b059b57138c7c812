/*
 * Fills a frustum's plane list and mirrors the whole volume in a plane.
 */
#include "portal/Frustum.h"

bool CFrustum::AddPlane(const CVector& normal)
{
    CVectorNode* node = planes.NewNode(true);
    node->value = normal;
    return node->value.Normalize();
}

void CFrustum::ClearPlanes() { planes.Clear(); }

void CFrustum::Reflect(const CVector& planePoint, const CVector& planeNormal, CFrustum& out) const
{
    out.ClearPlanes();
    // Takes away twice the part along the normal: (1, -1, 0) with normal (0, 1, 0) becomes (1, 1,
    // 0).
    out.direction = direction.Add(planeNormal.Scale(-2.0f * direction.Dot(planeNormal)));
    out.eye = eye.Add(planeNormal.Scale(-2.0f * eye.Subtract(planePoint).Dot(planeNormal)));
    for (const CVectorNode* m = planes.head.next; m != &planes.tail; m = m->next)
        out.AddPlane(m->value.Add(planeNormal.Scale(-2.0f * m->value.Dot(planeNormal))));
}
