#pragma once

#include "math/ObjectFrame.h"
#include "math/Vector.h"

// A rectangle of view pixels: columns x .. x + width - 1, rows y .. y + height - 1 counted
// from the bottom row, as GL's scissor takes it.
struct CPixelRect {
    int x;
    int y;
    int width;
    int height;
};

// The pixels a window polygon covers in the frame's view: the camera and the pixel grid
// the renderer projects with (the camera looks along axis2, axis0 to the left and axis1
// up; the focal length is in pixels). A window found inside mirrors is reflected back
// through their planes first, to where it appears.
class CWindowPixels {
public:
    // Unknown until Set: every window then counts as covering pixels.
    void Set(const CObjectFrame& camera, int width, int height, float focalLength);
    void Clear() { m_known = false; }

    // The area in pixels of the window's count points (seen at mirror depth depth, with
    // mirrorPoints and mirrorNormals a point and the normal of the planes of levels 1 ..
    // depth) where it covers the centre of some pixel of the grid, 0 where it covers none.
    // The test allows a margin of a fraction of a pixel, so that a window whose edges the
    // rasteriser places a little differently is never taken as covering nothing. Without
    // a grid, or with a point beside or behind the eye, the area is taken as the whole
    // grid's. bounds receives a rectangle holding every pixel the window may touch (the
    // whole grid when the area is taken as the whole grid's); false when there is no grid.
    float CoveredArea(const CVector* points, int count, unsigned int depth, const CVector* mirrorPoints,
                      const CVector* mirrorNormals, CPixelRect& bounds, bool& hasBounds) const;

private:
    // Most points a window has (kMaxClipPoints).
    static constexpr int kMaxPoints = 64;

    // True when the convex polygon of count screen points covers some pixel centre.
    bool CoversPixelCentre(const float* x, const float* y, int count) const;

    CObjectFrame m_camera;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_focalLength = 0.0f;
    int m_columns = 0;
    int m_rows = 0;
    bool m_known = false;
};
