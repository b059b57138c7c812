#include "geometry/Vertex.h"
#include "portal/Frustum.h"
#include "portal/PolygonClipping.h"
#include "portal/Portal.h"

namespace {

// Edges whose direction has less than this component along an old plane do not cross it.
constexpr float kEdgeParallelTolerance = 0.001f;
// Slack on an edge's crossing parameter beyond its ends.
constexpr float kEdgeCrossingSlack = 0.001f;
// A crossing point this far outside another old plane still counts as inside it.
constexpr float kCrossingInsideTolerance = -0.001f;

// The two ping-pong buffers every portal clip runs through.
CVector* ClipBuffer(int which)
{
    static CVector buffers[2][kMaxClipPoints];
    return buffers[which];
}

bool IsInsideAll(const CFrustum& frustum, const CVector& point)
{
    const CVector g = point.Subtract(frustum.eye);
    for (const CVectorNode* m = frustum.planes.head.next; m != &frustum.planes.tail; m = m->next)
        if (g.Dot(m->value) < 0.0f)
            return false;
    return true;
}

// True when the point where the edge from start along edge crosses plane p lies inside
// (within the tolerance) every other plane of frustum.
bool EdgeCrossesInside(const CFrustum& frustum, const CVectorNode* p, const CVector& start, const CVector& edge)
{
    const float dn = edge.Dot(p->value);
    if (dn <= kEdgeParallelTolerance && dn >= -kEdgeParallelTolerance)
        return false;
    const float t = -start.Subtract(frustum.eye).Dot(p->value) / dn;
    if (t < -kEdgeCrossingSlack || t > 1.0f + kEdgeCrossingSlack)
        return false;
    const CVector x = start.Add(edge.Scale(t)).Subtract(frustum.eye);
    for (const CVectorNode* q = frustum.planes.head.next; q != &frustum.planes.tail; q = q->next)
        if (q != p && x.Dot(q->value) < kCrossingInsideTolerance)
            return false;
    return true;
}

// True when the edge from start along edge lies at least partly inside frustum: its start
// is inside, or it crosses a plane at a point inside the others.
bool EdgeReachesInside(const CFrustum& frustum, const CVector& start, const CVector& edge)
{
    if (IsInsideAll(frustum, start))
        return true;
    for (const CVectorNode* p = frustum.planes.head.next; p != &frustum.planes.tail; p = p->next)
        if (EdgeCrossesInside(frustum, p, start, edge))
            return true;
    return false;
}

// A window point lies on a plane through the eye when its distance from it is within
// this fraction of the size of its coordinates and the eye's: clipped points carry the
// rounding of their coordinates, however near the eye they are.
constexpr float kOnPlaneFraction = 1e-4f;

// True when some window point lies on the plane through eye with unit normal m: a plane
// that passes no window point leaves the whole window strictly inside it.
bool TouchesWindow(const CVector& eye, const CVector& m, const CVector* window, int windowCount)
{
    const float eyeSize = eye.LengthSquared();
    for (int i = 0; i < windowCount; ++i) {
        const float d = window[i].Subtract(eye).Dot(m);
        const float size = eyeSize > window[i].LengthSquared() ? eyeSize : window[i].LengthSquared();
        if (d * d <= kOnPlaneFraction * kOnPlaneFraction * (size + 1.0f))
            return true;
    }
    return false;
}

} // namespace

int CPortal::BuildWindowVolume(const CFrustum& in, const CVector* window, int windowCount, const CVertex* vertices,
                               bool intoBack, CVector* planes) const
{
    const CVector& eye = in.eye;
    int count = 0;
    for (const CVectorNode* m = in.planes.head.next; m != &in.planes.tail && count < kMaxVolumePlanes; m = m->next) {
        bool cuts = false;
        for (int k = 0; k < cornerCount && !cuts; ++k)
            cuts = vertices[vertexIndices[k]].position.Subtract(eye).Dot(m->value) < 0.0f;
        if (cuts && (windowCount == 0 || TouchesWindow(eye, m->value, window, windowCount)))
            planes[count++] = m->value;
    }
    if (cornerCount <= 2 || count >= kMaxVolumePlanes)
        return count;
    const float d = eye.Subtract(vertices[vertexIndices[0]].position).Dot(normal);
    if (d == 0.0f) {
        planes[count++] = intoBack ? normal.Scale(-1.0f) : normal;
        return count;
    }
    const bool front = d > 0.0f;
    CVector start = vertices[vertexIndices[cornerCount - 1]].position;
    for (int j = 0; j < cornerCount && count < kMaxVolumePlanes; ++j) {
        const CVector& end = vertices[vertexIndices[j]].position;
        const CVector edge = end.Subtract(start);
        if (EdgeReachesInside(in, start, edge))
            planes[count++] = front ? end.Subtract(eye).Cross(edge) : eye.Subtract(end).Cross(edge);
        start = end;
    }
    return count;
}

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
    // A mirror is only seen from strictly in front; an opening also from within its plane.
    if (fromSector == frontSector)
        return d > 0.0f || (d == 0.0f && !mirror);
    if (fromSector == backSector)
        return d < 0.0f || (d == 0.0f && !mirror);
    return false;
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
            if (vertices[vertexIndices[k]].position.Subtract(eye).Dot(m->value) < 0.0f) {
                out.AddPlane(m->value);
                ++added;
                break;
            }
        }
    }
    if (cornerCount <= 2)
        return added > 0;

    const bool front = eye.Subtract(vertices[vertexIndices[0]].position).Dot(normal) > 0.0f;
    CVector start = vertices[vertexIndices[cornerCount - 1]].position;
    for (int j = 0; j < cornerCount; ++j) {
        const CVector& end = vertices[vertexIndices[j]].position;
        const CVector edge = end.Subtract(start);
        const CVector edgePlane = front ? end.Subtract(eye).Cross(edge) : eye.Subtract(end).Cross(edge);
        if (IsInsideAll(in, start)) {
            out.AddPlane(edgePlane);
            ++added;
        } else {
            for (const CVectorNode* p = in.planes.head.next; p != &in.planes.tail; p = p->next) {
                if (EdgeCrossesInside(in, p, start, edge)) {
                    out.AddPlane(edgePlane);
                    ++added;
                }
            }
        }
        start = end;
    }
    return added > 0;
}
