#include "portal/WindowVolume.h"

#include <cmath>

#include "portal/PlaneRange.h"
#include "portal/PolygonClipping.h"
#include "portal/PortalTolerances.h"

namespace {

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

// The plane through eye and a portal edge ending at end, pointing inwards for an eye on
// the front of the portal (front) or its back.
inline CVector EdgePlane(const CVector& end, const CVector& edge, const CVector& eye, bool front)
{
    return front ? end.Subtract(eye).Cross(edge) : eye.Subtract(end).Cross(edge);
}


// True when unit normal a leans less than kSamePlaneAngle from one of the unit normals
// planes.
bool HasSamePlane(const CVector& a, const CVector* planes, int count)
{
    for (int i = 0; i < count; ++i) {
        const CVector& b = planes[i];
        // Unit normals further apart than about 0.045 rad fail the first test. So do those
        // that differ by more than 0.05 in one coordinate, whose dot product is at most
        // about 0.99875, rounding included.
        if (std::fabs(a.x - b.x) > 0.05f || std::fabs(a.y - b.y) > 0.05f)
            continue;
        if (a.Dot(b) > 0.999f && a.Cross(b).LengthSquared() <= kSamePlaneAngle * kSamePlaneAngle)
            return true;
    }
    return false;
}

} // namespace

int BuildWindowVolume(const CPortalLayout::Portal& portal, const CVector* corners, float eyeSide, const CVector& eye,
                      const CVector* planes, int planeCount, const CVector* window, int windowCount, bool intoBack,
                      CVector* out)
{
    const int cornerCount = portal.cornerCount;
    int count = 0;
    for (int i = 0; i < planeCount && count < kMaxVolumePlanes; ++i) {
        const CVector& m = planes[i];
        bool cuts = false;
        for (int k = 0; k < cornerCount && !cuts; ++k)
            cuts = corners[k].Subtract(eye).Dot(m) < 0.0f;
        if (cuts && (windowCount == 0 || TouchesWindow(eye, m, window, windowCount)))
            out[count++] = m;
    }
    if (cornerCount <= 2 || count >= kMaxVolumePlanes)
        return count;
    if (eyeSide == 0.0f) {
        out[count++] = intoBack ? portal.normal.Unpack().Scale(-1.0f) : portal.normal.Unpack();
        return count;
    }
    const bool front = eyeSide > 0.0f;
    const CPlaneArrayRange volume(planes, planeCount);
    int start = cornerCount - 1;
    for (int j = 0; j < cornerCount && count < kMaxVolumePlanes; ++j) {
        const CVector& end = corners[j];
        const CVector edge = end.Subtract(corners[start]);
        if (PlaneTests::EdgeReachesInside(volume, eye, corners[start], corners[start].Subtract(eye), edge))
            out[count++] = EdgePlane(end, edge, eye, front);
        start = j;
    }
    return count;
}

void WindowEdgePlanes(const CPortalLayout::Portal& portal, const CVector* corners, float eyeSide, const CVector& eye,
                      const CVector* planes, int planeCount, const int* labels, int windowCount, CVector* out)
{
    const int cornerCount = portal.cornerCount;
    const bool front = eyeSide > 0.0f;
    // The plane through the eye and the portal edge from corner a to the next.
    const auto portalEdge = [&](int a) {
        const CVector& start = corners[a < cornerCount ? a : 0];
        const CVector& end = corners[a + 1 < cornerCount ? a + 1 : 0];
        return EdgePlane(end, end.Subtract(start), eye, front);
    };
    if (labels == nullptr) {
        for (int i = 0; i < windowCount; ++i)
            out[i] = portalEdge(i);
        return;
    }
    for (int i = 0; i < windowCount; ++i) {
        const int label = labels[i];
        if (label < 0) {
            const int j = -1 - label;
            out[i] = j < planeCount ? planes[j] : CVector(0, 0, 0);
        } else {
            out[i] = portalEdge(label);
        }
    }
}

int VolumeOfEdgePlanes(const CPackedVector* edgePlanes, int count, CVector* planes)
{
    // Every plane is normalised first, on its own, so that their square roots overlap; then
    // the ones kept are moved down in order.
    bool normal[kMaxClipPoints];
    const int total = count < kMaxClipPoints ? count : kMaxClipPoints;
    for (int i = 0; i < total; ++i) {
        planes[i] = edgePlanes[i].Unpack();
        normal[i] = planes[i].Normalize();
    }
    int planeCount = 0;
    for (int i = 0; i < total; ++i) {
        if (!normal[i] || HasSamePlane(planes[i], planes, planeCount))
            continue;
        planes[planeCount++] = planes[i];
    }
    return planeCount;
}
