#pragma once

#include "math/Vector.h"

// What one frame's portal traversal did, for display and measurement. CPortalMap::Render
// resets it when it starts a frame (mirror depth 0); every pass of that frame, mirror
// passes included, adds to it. Storage is fixed: windows beyond the capacity are only
// counted.
class CTraversalStats {
public:
    static constexpr int kMaxWindows = 512;
    static constexpr int kMaxWindowPoints = 4096;

    // A portal's or mirror's window: the part of it inside the view volume it was seen
    // through.
    struct Window {
        int firstPoint;            // into points
        int pointCount;
        int portal;                // index into the map's portals
        bool mirror;
        unsigned int mirrorDepth;  // nesting level it was seen at; 0 for the direct view
    };

    int startSector = -1;           // where the direct view started; -1 = the eye is in no sector
    int sectorsVisited = 0;         // visit-list entries, summed over the frame's passes
    int walks = 0;                  // sectors walked, each with one view volume
    int largestVolumePlanes = 0;    // most planes of any view volume a sector was walked with
    unsigned int mirrorLevels = 0;  // deepest mirror level whose reflection was drawn
    int mirrorPasses = 0;           // reflections drawn, nested ones included
    int mirrorPassesLeftOut = 0;    // mirrors seen with a window on some pixel but beyond the budget
    int mirrorWindowsWithoutPixels = 0;  // mirrors seen whose window covers no pixel: no pass
    int reflectedPolygons = 0;      // polygons of the sectors the reflections reached
    int reflectedPolygonsSent = 0;  // of them, those that can reach their mirror's window: drawn
    int windowCount = 0;            // recorded in windows
    int windowsDropped = 0;         // seen but not recorded: the storage was full
    Window windows[kMaxWindows];
    // Window corners where they appear: a corner seen inside mirrors is reflected back
    // through each enclosing mirror plane, so the frame's own camera projects it onto the
    // pixel where the window shows.
    CVector points[kMaxWindowPoints];

    void Reset();
    // Records a window of count points seen at mirror depth depth; mirrorPoints and
    // mirrorNormals hold a point and the normal of the planes of levels 1 .. depth.
    void AddWindow(int portal, bool mirror, unsigned int depth, const CVector* corners, int count,
                   const CVector* mirrorPoints, const CVector* mirrorNormals)
    {
        // Once the storage is full, as on every large map, a window is only counted.
        if (windowCount >= kMaxWindows)
            ++windowsDropped;
        else
            RecordWindow(portal, mirror, depth, corners, count, mirrorPoints, mirrorNormals);
    }
    // Notes a walk with a view volume of planeCount planes.
    void AddWalk(int planeCount);

private:
    // Records the window when its points fit; windowCount is below kMaxWindows.
    void RecordWindow(int portal, bool mirror, unsigned int depth, const CVector* corners, int count,
                      const CVector* mirrorPoints, const CVector* mirrorNormals);
};
