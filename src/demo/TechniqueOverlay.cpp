/*
 * Times frames and flips the display switch in BeginFrame, then fills and renders one record in
 * Draw. Timing runs even while the display is off, so the average is current when it is switched
 * on. Draw puts the frame line into the record before the demo adds its items, and draws the
 * segments before the text.
 */
#include "demo/TechniqueOverlay.h"

#include "demo/Demo.h"
#include "demo/DemoHost.h"
#include "demo/OverlayFont.h"
#include "render/Renderer.h"

const CColor CTechniqueOverlay::kTextColour(255, 255, 0);
const CColor CTechniqueOverlay::kShadowColour(0, 0, 0);

void CTechniqueOverlay::Reset()
{
    m_on = false;
    m_toggle.Reset();
    // Makes the next BeginFrame only store the time, so the gap between runs never counts as a
    // frame.
    m_hasPreviousTime = false;
    m_frameCount = 0;
    m_nextSample = 0;
    m_frameMsSum = 0;
    m_record.Clear();
    m_text.Clear();
}

void CTechniqueOverlay::BeginFrame(CDemoHost& host)
{
    if (m_toggle.Sample(host.IsKeyDown(kToggleKey)))
        m_on = !m_on;

    const uint32_t now = host.GetTime();
    if (m_hasPreviousTime) {
        // Unsigned subtraction survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 gives 32.
        const uint32_t ms = now - m_previousTime;
        // With the ring full, m_nextSample is the oldest sample, which must leave the sum before
        // its slot is overwritten.
        if (m_frameCount == kAverageFrames)
            m_frameMsSum -= m_frameMs[m_nextSample];
        else
            ++m_frameCount;
        m_frameMs[m_nextSample] = ms;
        m_frameMsSum += ms;
        m_nextSample = (m_nextSample + 1) % kAverageFrames;
    }
    m_previousTime = now;
    m_hasPreviousTime = true;
}

double CTechniqueOverlay::GetAverageFrameMs() const
{
    return m_frameCount > 0 ? static_cast<double>(m_frameMsSum) / m_frameCount : 0.0;
}

double CTechniqueOverlay::GetFramesPerSecond() const
{
    const double ms = GetAverageFrameMs();
    // An average of 20 ms gives 50; the test avoids dividing by zero when there are no samples or
    // all are 0.
    return ms > 0.0 ? 1000.0 / ms : 0.0;
}

void CTechniqueOverlay::Draw(CRenderer& renderer, const CDemo& demo, const CDemoHost& host)
{
    m_record.Clear();
    m_record.AddText("frame %.2f ms  %.1f fps", GetAverageFrameMs(), GetFramesPerSecond());
    demo.DescribeOverlay(host, m_record);
    if (m_record.GetDroppedCount() > 0)
        m_record.AddText("(%d more items than the overlay holds)", m_record.GetDroppedCount());

    if (m_record.HasCamera() && m_record.GetSegmentCount() > 0) {
        // The demo's model-view matrix stays as it was: clicks are measured against it.
        renderer.PushMatrix();
        renderer.LoadIdentity();
        renderer.Rotate(180.0f, 0.0f, 1.0f, 0.0f);
        renderer.ApplyCameraFrame(&m_record.GetCamera());
        renderer.DrawOverlaySegments(m_record.GetSegmentEnds(), m_record.GetSegmentColours(),
                                     m_record.GetSegmentCount());
        renderer.PopMatrix();
    }
    m_text.Clear();
    for (int line = 0; line < m_record.GetTextLineCount(); ++line)
        m_text.AddLine(m_record.GetTextLine(line), kTextLeft, kTextTop + line * COverlayFont::kLineHeight);
    m_text.Draw(renderer, kTextColour, kShadowColour);
}
