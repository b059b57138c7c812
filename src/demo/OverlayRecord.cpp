/*
 * Collects one frame's overlay drawing in fixed arrays for a renderer to read back. The segment
 * helpers all end in AddSegment, so their capacity check and drop count sit in one place; AddText
 * makes its own check and shares the counter. Clear resets only the counts and the camera flag,
 * and the old array contents stay behind them until overwritten.
 */
#include "demo/OverlayRecord.h"

#include <cstdarg>
#include <cstdio>

void COverlayRecord::Clear()
{
    m_hasCamera = false;
    m_segmentCount = 0;
    m_textCount = 0;
    m_dropped = 0;
}

void COverlayRecord::SetCamera(const CObjectFrame& camera)
{
    m_camera = camera;
    m_hasCamera = true;
}

void COverlayRecord::AddSegment(const CVector& a, const CVector& b, const CColor& colour)
{
    if (m_segmentCount >= kMaxSegments) {
        ++m_dropped;
        return;
    }
    m_ends[2 * m_segmentCount] = a;
    m_ends[2 * m_segmentCount + 1] = b;
    m_colours[m_segmentCount] = colour;
    ++m_segmentCount;
}

void COverlayRecord::AddOutline(const CVector* points, int count, const CColor& colour)
{
    // The modulus closes the outline: with 4 points, i = 3 joins point 3 to point (3 + 1) % 4 = 0.
    // A count of 0 adds nothing.
    for (int i = 0; i < count; ++i)
        AddSegment(points[i], points[(i + 1) % count], colour);
}

void COverlayRecord::AddAxes(const CObjectFrame& frame, float length)
{
    const CVector& p = frame.position;
    AddSegment(p, p.Add(frame.axis0.Scale(length)), CColor(255, 0, 0));
    AddSegment(p, p.Add(frame.axis1.Scale(length)), CColor(0, 255, 0));
    AddSegment(p, p.Add(frame.axis2.Scale(length)), CColor(0, 0, 255));
}

void COverlayRecord::AddCross(const CVector& point, float half, const CColor& colour)
{
    AddSegment(point.Add(CVector(-half, 0.0f, 0.0f)), point.Add(CVector(half, 0.0f, 0.0f)), colour);
    AddSegment(point.Add(CVector(0.0f, -half, 0.0f)), point.Add(CVector(0.0f, half, 0.0f)), colour);
    AddSegment(point.Add(CVector(0.0f, 0.0f, -half)), point.Add(CVector(0.0f, 0.0f, half)), colour);
}

void COverlayRecord::AddText(const char* format, ...)
{
    if (m_textCount >= kMaxTextLines) {
        ++m_dropped;
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(m_text[m_textCount], kMaxTextLength, format, arguments);
    va_end(arguments);
    ++m_textCount;
}
