/*
 * Decides whether a portal can be seen from a view volume, cuts its outline to the part in view,
 * and builds the narrower volume that looks on through it. A volume is an eye point and a list of
 * plane normals, with each plane passing through the eye. Clipping runs in two shared static
 * buffers, so a result lasts only until the next clip.
 */
#include "geometry/Vertex.h"
#include "portal/Frustum.h"
#include "portal/PlaneRange.h"
#include "portal/PolygonClipping.h"
#include "portal/Portal.h"

namespace {

// The two ping-pong buffers every portal clip runs through.
CVector* ClipBuffer(int which)
{
    static CVector buffers[2][kMaxClipPoints];
    return buffers[which];
}

bool IsInsideAll(const CFrustum& frustum, const CVector& point)
{
    return PlaneTests::IsInsideAll(CPlaneListRange(frustum.planes), frustum.eye, point);
}

} // namespace

// On success points refers to a shared buffer, so a caller copies what it keeps. With no planes
// the corners come back uncut and the result is true.
bool CPortal::ClipToFrustum(const CFrustum& frustum, const CVertex* vertices, const CVector*& points,
                            int& count) const
{
    if (cornerCount < 1 || cornerCount > kMaxClipPoints)
        return false;
    CVector* source = ClipBuffer(0);
    CVector* target = ClipBuffer(1);
    for (int k = 0; k < cornerCount; ++k)
        source[k] = vertices[vertexIndices[k]].position;
    count = cornerCount;
    for (const CVectorNode* m = frustum.planes.head.next; m != &frustum.planes.tail; m = m->next) {
        int clipped = 0;
        if (!ClipPolygonToPlane(source, count, target, clipped, frustum.eye, m->value))
            return false;
        // Each output is the next plane's input, so the final result is in source: after three
        // planes that is buffer 1.
        CVector* swap = source;
        source = target;
        target = swap;
        count = clipped;
    }
    points = source;
    return true;
}

bool CPortal::ClipWindow(const CFrustum& frustum, const CVertex* vertices, CVector* window, int& windowCount) const
{
    const CVector* points = nullptr;
    int count = 0;
    // Set first, so a rejected portal leaves an empty window.
    windowCount = 0;
    if (!ClipToFrustum(frustum, vertices, points, count))
        return false;
    for (int i = 0; i < count; ++i)
        window[i] = points[i];
    windowCount = count;
    return true;
}

bool CPortal::Faces(const CVector& eye, const CVertex* vertices, int fromSector) const
{
    if (cornerCount < 1)
        return false;
    const float d = eye.Subtract(vertices[vertexIndices[0]].position).Dot(normal);
    return PortalFacesEye(d, mirror, frontSector, backSector, fromSector);
}

bool CPortal::HasCornerInside(const CFrustum& frustum, const CVertex* vertices) const
{
    if (frustum.planes.IsEmpty())
        return false;
    for (int k = 0; k < cornerCount; ++k)
        if (IsInsideAll(frustum, vertices[vertexIndices[k]].position))
            return true;
    return false;
}

bool CPortal::IsVisible(const CFrustum& frustum, const CVertex* vertices, int fromSector) const
{
    if (!Faces(frustum.eye, vertices, fromSector))
        return false;

    if (frustum.planes.IsEmpty())
        return false;
    if (HasCornerInside(frustum, vertices))
        return true;
    if (cornerCount <= 2)
        return false;

    // A portal larger than the view can fill it with every corner outside, which only a clip can
    // tell.
    const CVector* points = nullptr;
    int count = 0;
    return ClipToFrustum(frustum, vertices, points, count);
}

bool CPortal::BuildFrustum(const CFrustum& in, CFrustum& out, const CVertex* vertices) const
{
    out.eye = in.eye;
    out.direction = in.direction;
    const CVector& eye = in.eye;
    int added = 0;

    for (const CVectorNode* m = in.planes.head.next; m != &in.planes.tail; m = m->next) {
        for (int k = 0; k < cornerCount; ++k) {
            // One corner outside is enough to keep the plane: dot products of 3, 1, -2 and 4 keep
            // it at the third, and the break prevents a second copy. A plane with no corner
            // outside is dropped, since the portal's own edges bound the view there.
            if (vertices[vertexIndices[k]].position.Subtract(eye).Dot(m->value) < 0.0f) {
                out.AddPlane(m->value);
                ++added;
                break;
            }
        }
    }
    if (cornerCount <= 2)
        return added > 0;

    // Seen from behind, the corners run the other way round, so the edge planes need the opposite
    // sign to face inward.
    const bool front = eye.Subtract(vertices[vertexIndices[0]].position).Dot(normal) > 0.0f;
    // Starting at the last corner includes the closing edge: four corners give 3-0, 0-1, 1-2, 2-3.
    CVector start = vertices[vertexIndices[cornerCount - 1]].position;
    for (int j = 0; j < cornerCount; ++j) {
        const CVector& end = vertices[vertexIndices[j]].position;
        const CVector edge = end.Subtract(start);
        const CVector edgePlane = front ? end.Subtract(eye).Cross(edge) : eye.Subtract(end).Cross(edge);
        if (IsInsideAll(in, start)) {
            out.AddPlane(edgePlane);
            ++added;
        } else {
            const CPlaneListRange planes(in.planes);
            const CVector startFromEye = start.Subtract(eye);
            for (auto p = planes.begin(); p != planes.end(); ++p) {
                if (PlaneTests::EdgeCrossesInside(planes, p, eye, start, startFromEye, edge)) {
                    out.AddPlane(edgePlane);
                    ++added;
                }
            }
        }
        start = end;
    }
    return added > 0;
}
