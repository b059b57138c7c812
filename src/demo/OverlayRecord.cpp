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
    for (int i = 0; i < count; ++i)
        AddSegment(points[i], points[(i + 1) % count], colour);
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
