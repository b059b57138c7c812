#pragma once

#include "math/Vector.h"
#include "portal/PackedVector.h"
#include "portal/PolygonClipping.h"
#include "portal/PortalTolerances.h"

// Joining two windows along an edge they share. The windows' points and planes may be
// CVector or CPackedVector arrays, so that the traversal joins a stored window with a new
// one where they lie.

namespace WindowJoin {

template <class P, class Q>
bool SamePoint(const P& p, const Q& q)
{
    return p.x == q.x && p.y == q.y && p.z == q.z;
}

// True when point p lies inside the plane through the origin with normal m by more than
// kJoinFraction of their lengths.
inline bool WellInside(const CVector& p, const CVector& m)
{
    const float d = p.Dot(m);
    return d > 0.0f && d * d > kJoinFraction * kJoinFraction * p.LengthSquared() * m.LengthSquared();
}

} // namespace WindowJoin

// Two convex windows a (n points) and b (m points), each with the plane of each edge
// (planes[i] holds the edge from points[i] to the next), that share an edge corner for
// corner, on either side of it: their union is the outline of the two joined along it,
// convex when it turns inwards, clearly, at both ends of the edge. Then hands its corners
// in order to emit(corner, plane), each with the plane of the window edge from it, and
// returns true: all of a from the edge's end round to its start, then b's corners off the
// edge going away from it. Returns false, emitting nothing, otherwise, or when either
// window has fewer than 3 points or the union more than kMaxClipPoints.
template <class A, class B, class Emit>
bool JoinAlongSharedEdge(const A* aPoints, const A* aPlanes, int n, const B* bPoints, const B* bPlanes, int m,
                         Emit&& emit)
{
    using WindowJoin::SamePoint;
    using WindowJoin::WellInside;
    if (n < 3 || m < 3 || n + m - 2 > kMaxClipPoints)
        return false;
    // a's edge from corner i to the next is b's from corner k to its neighbour the other
    // side of step.
    int i = 0, k = 0, step = 0;
    const auto findShared = [&]() {
        for (i = 0; i < n; ++i) {
            const A& p = aPoints[i];
            for (k = 0; k < m; ++k) {
                if (bPoints[k].x != p.x || !SamePoint(bPoints[k], p))
                    continue;
                const A& q = aPoints[i + 1 < n ? i + 1 : 0];
                step = SamePoint(bPoints[k > 0 ? k - 1 : m - 1], q) ? 1
                       : SamePoint(bPoints[k + 1 < m ? k + 1 : 0], q) ? -1
                                                                       : 0;
                if (step != 0)
                    return true;
            }
        }
        return false;
    };
    if (!findShared())
        return false;
    const auto aNext = [n](int c) { return c + 1 < n ? c + 1 : 0; };
    // b's corners going away from the shared edge, and the plane of b's edge from c on.
    const auto bNext = [m, step](int c) { return step > 0 ? (c + 1 < m ? c + 1 : 0) : (c > 0 ? c - 1 : m - 1); };
    const auto bPlane = [&](int c) -> const B& { return bPlanes[step > 0 ? c : bNext(c)]; };
    // b lies beyond the edge, seen from a. At the edge's start the outline leaves a's edge
    // into it for b; at its end, b's edge into it for a (b's last edge starts two corners
    // back from k).
    const int bLast = step > 0 ? (k >= 2 ? k - 2 : k - 2 + m) : (k + 2 < m ? k + 2 : k + 2 - m);
    const CVector bFirst = AsVector(bPoints[bNext(k)]);
    if (!WellInside(bFirst, AsVector(aPlanes[i]).Scale(-1.0f)) ||
        !WellInside(bFirst, AsVector(aPlanes[i > 0 ? i - 1 : n - 1])) ||
        !WellInside(AsVector(aPoints[aNext(aNext(i))]), AsVector(bPlane(bLast))))
        return false;
    for (int r = 1, c = aNext(i); r < n; ++r, c = aNext(c))
        emit(aPoints[c], aPlanes[c]);
    emit(aPoints[i], bPlane(k));
    for (int r = 1, c = bNext(k); r < m - 1; ++r, c = bNext(c))
        emit(bPoints[c], bPlane(c));
    return true;
}
