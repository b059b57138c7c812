#pragma once

#include "math/Vector.h"
#include "portal/PortalTolerances.h"
#include "portal/VectorList.h"

// Plane normals of a view volume as a range, whether they sit in a frustum's list or in
// a flat array, and the inside tests both kinds of volume share. All planes pass through
// the volume's eye; a point P is inside plane m when (P - eye) . m >= 0.

// The planes of a CVectorList, in list order.
class CPlaneListRange {
public:
    class Iterator {
    public:
        explicit Iterator(const CVectorNode* node) : m_node(node) {}
        const CVector& operator*() const { return m_node->value; }
        Iterator& operator++()
        {
            m_node = m_node->next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_node != other.m_node; }

    private:
        const CVectorNode* m_node;
    };

    explicit CPlaneListRange(const CVectorList& planes) : m_planes(planes) {}
    Iterator begin() const { return Iterator(m_planes.head.next); }
    Iterator end() const { return Iterator(&m_planes.tail); }

private:
    const CVectorList& m_planes;
};

// count planes in an array.
class CPlaneArrayRange {
public:
    CPlaneArrayRange(const CVector* planes, int count) : m_begin(planes), m_end(planes + count) {}
    const CVector* begin() const { return m_begin; }
    const CVector* end() const { return m_end; }

private:
    const CVector* m_begin;
    const CVector* m_end;
};

namespace PlaneTests {

// True when the point at g from the eye lies inside every plane (strictly: no
// tolerance).
template <class Planes>
bool IsInsideAllFromEye(const Planes& planes, const CVector& g)
{
    for (const CVector& m : planes)
        if (g.Dot(m) < 0.0f)
            return false;
    return true;
}

// True when point lies inside every plane (strictly: no tolerance).
template <class Planes>
bool IsInsideAll(const Planes& planes, const CVector& eye, const CVector& point)
{
    return IsInsideAllFromEye(planes, point.Subtract(eye));
}

// True when the point where the edge from start (at startFromEye = start - eye from the
// eye) along edge crosses plane *p lies inside (within the tolerance) every other plane.
template <class Planes, class Iterator>
bool EdgeCrossesInside(const Planes& planes, Iterator p, const CVector& eye, const CVector& start,
                       const CVector& startFromEye, const CVector& edge)
{
    const CVector& plane = *p;
    const float dn = edge.Dot(plane);
    if (dn <= kEdgeParallelTolerance && dn >= -kEdgeParallelTolerance)
        return false;
    const float t = -startFromEye.Dot(plane) / dn;
    if (t < -kEdgeCrossingSlack || t > 1.0f + kEdgeCrossingSlack)
        return false;
    const CVector x = start.Add(edge.Scale(t)).Subtract(eye);
    for (Iterator q = planes.begin(); q != planes.end(); ++q)
        if (q != p && x.Dot(*q) < kCrossingInsideTolerance)
            return false;
    return true;
}

// True when the edge from start along edge lies at least partly inside the volume: its
// start is inside, or it crosses a plane at a point inside the others.
template <class Planes>
bool EdgeReachesInside(const Planes& planes, const CVector& eye, const CVector& start, const CVector& startFromEye,
                       const CVector& edge)
{
    if (IsInsideAllFromEye(planes, startFromEye))
        return true;
    for (auto p = planes.begin(); p != planes.end(); ++p)
        if (EdgeCrossesInside(planes, p, eye, start, startFromEye, edge))
            return true;
    return false;
}

} // namespace PlaneTests
