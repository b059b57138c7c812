#pragma once

#include "math/Color.h"
#include "math/ObjectFrame.h"
#include "math/Vector.h"

// What the technique overlay draws over one frame: segments in world coordinates seen by
// one camera (with the demo's projection) and short lines of text. Fixed capacity and
// filled anew every frame; items past a bound are dropped and counted, never written.
class COverlayRecord {
public:
    static constexpr int kMaxSegments = 1024;
    static constexpr int kMaxTextLines = 12;
    static constexpr int kMaxTextLength = 80;  // characters a line, terminator included

    // Empties the segments and the text; the camera is unset.
    void Clear();

    // The camera the demo drew with: identity, a half turn about y, then this frame.
    // Segments are drawn only once a camera is set.
    void SetCamera(const CObjectFrame& camera);
    bool HasCamera() const { return m_hasCamera; }
    const CObjectFrame& GetCamera() const { return m_camera; }

    void AddSegment(const CVector& a, const CVector& b, const CColor& colour);
    // The closed outline through count points.
    void AddOutline(const CVector* points, int count, const CColor& colour);
    // The frame's axes from its position, length long: axis0 red, axis1 green, axis2 blue.
    void AddAxes(const CObjectFrame& frame, float length);
    // Three segments of length 2 x half through point along the world axes.
    void AddCross(const CVector& point, float half, const CColor& colour);
    // printf-formatted; longer lines are cut at kMaxTextLength - 1 characters.
    void AddText(const char* format, ...) __attribute__((format(printf, 2, 3)));

    int GetSegmentCount() const { return m_segmentCount; }
    // Two ends per segment, segment i at 2i and 2i + 1.
    const CVector* GetSegmentEnds() const { return m_ends; }
    const CColor* GetSegmentColours() const { return m_colours; }
    int GetTextLineCount() const { return m_textCount; }
    const char* GetTextLine(int i) const { return m_text[i]; }
    // Segments and text lines that did not fit since the last Clear.
    int GetDroppedCount() const { return m_dropped; }

private:
    CObjectFrame m_camera;
    bool m_hasCamera = false;
    CVector m_ends[2 * kMaxSegments];
    CColor m_colours[kMaxSegments];
    int m_segmentCount = 0;
    char m_text[kMaxTextLines][kMaxTextLength] = {};
    int m_textCount = 0;
    int m_dropped = 0;
};
