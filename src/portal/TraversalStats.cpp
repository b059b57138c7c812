/*
 * Keeps the counts of one frame's traversal and packs window corners into a fixed array, undoing
 * mirror reflections as it copies them.
 */
#include "portal/TraversalStats.h"

void CTraversalStats::Reset()
{
    startSector = -1;
    sectorsVisited = 0;
    walks = 0;
    largestVolumePlanes = 0;
    mirrorLevels = 0;
    mirrorPasses = 0;
    mirrorPassesLeftOut = 0;
    mirrorWindowsWithoutPixels = 0;
    reflectedPolygons = 0;
    reflectedPolygonsSent = 0;
    // Old windows and points stay in their arrays; the zero count alone makes the next window
    // start at point 0.
    windowCount = 0;
    windowsDropped = 0;
}

void CTraversalStats::RecordWindow(int portal, bool mirror, unsigned int depth, const CVector* corners, int count,
                                   const CVector* mirrorPoints, const CVector* mirrorNormals)
{
    const int firstPoint = windowCount > 0 ? windows[windowCount - 1].firstPoint + windows[windowCount - 1].pointCount
                                           : 0;
    // There is room for the window itself (AddWindow); its points may not fit.
    if (count < 0 || count > kMaxWindowPoints - firstPoint) {
        // Nothing has been written yet, so a later window with fewer points can still fit.
        ++windowsDropped;
        return;
    }
    for (int i = 0; i < count; ++i) {
        CVector p = corners[i];
        // The innermost reflection first: level depth's plane, then outwards to level 1.
        for (unsigned int level = depth; level >= 1; --level) {
            const CVector& n = mirrorNormals[level - 1];
            // Reflects p in the mirror plane, which needs n of unit length: with n (0, 0, 1) and a
            // mirror point at z 5, z 7 becomes 3.
            p = p.Add(n.Scale(-2.0f * p.Subtract(mirrorPoints[level - 1]).Dot(n)));
        }
        points[firstPoint + i] = p;
    }
    windows[windowCount++] = Window{firstPoint, count, portal, mirror, depth};
}

void CTraversalStats::AddWalk(int planeCount)
{
    ++walks;
    if (planeCount > largestVolumePlanes)
        largestVolumePlanes = planeCount;
}
