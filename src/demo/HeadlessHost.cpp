/*
 * Feeds a demo scripted or recorded input, with PumpFrame at the centre: it tells the listener,
 * applies the input due for that frame, then advances the frame count and the clock. Play hands
 * over a recording and applies its events from before the first frame at once, while At adds
 * callbacks. Input lands in members that the demo reads through the getters in its next frame.
 */
#include "demo/HeadlessHost.h"

#include "render/Renderer.h"

CHeadlessHost::CHeadlessHost(CRenderer* renderer, const CDemoMeshes& meshes) : m_renderer(renderer), m_meshes(meshes)
{
}

void CHeadlessHost::At(int frame, std::function<void(CHeadlessHost&)> action)
{
    m_events.push_back(Event{frame, std::move(action)});
}

void CHeadlessHost::ClickAt(int x, int y)
{
    // The ray is fixed here from the renderer's view at this moment, so a later camera move does
    // not alter a pending click.
    SetViewClick(m_renderer->GetViewFrame().position, m_renderer->ScreenToWorldDirection(x, y));
}

void CHeadlessHost::SetViewClick(const CVector& eye, const CVector& direction)
{
    m_clickEye = eye;
    m_clickDirection = direction;
    m_viewClicked = true;
}

void CHeadlessHost::SetStopped(bool stopped)
{
    m_stopped = stopped;
    if (!stopped && m_listener)
        m_listener->LoopStarted(*this);
}

void CHeadlessHost::Play(const CInputRecording& recording)
{
    // The pump count is not reset, so the recording's frame numbers fit only a host that has not
    // pumped yet.
    m_recording = &recording;
    m_nextEvent = 0;
    SetControls(recording.start);
    StopAfterFrames(recording.frames);
    ApplyRecordedEvents(CInputRecording::kBeforeFirstFrame);
}

void CHeadlessHost::SetControls(const CInputRecording::Controls& controls)
{
    const int* values = controls.values;
    m_controls.decalType = values[0];
    m_controls.color = values[1];
    m_controls.clickMode = values[2];
    m_controls.map = values[3];
    m_controls.light1 = values[4] != 0;
    m_controls.light2 = values[5] != 0;
    m_controls.frustum = values[6] != 0;
}

void CHeadlessHost::ApplyRecordedEvents(int frame)
{
    using Kind = CInputRecording::Kind;
    const std::vector<CInputRecording::Event>& events = m_recording->events;
    // Relies on events sorted by frame and on being called for each frame in turn: an event left
    // behind would hold up those after it.
    for (; m_nextEvent < events.size() && events[m_nextEvent].frame == frame; ++m_nextEvent) {
        const CInputRecording::Event& event = events[m_nextEvent];
        switch (event.kind) {
        case Kind::kTime:
            m_frameTime = static_cast<uint32_t>(event.a);
            break;
        case Kind::kKey:
            SetKey(event.a, event.b != 0);
            break;
        case Kind::kManeuver:
            m_maneuver = event.a != 0;
            break;
        case Kind::kCursor:
            SetCursorDelta(event.a, event.b);
            break;
        case Kind::kClick:
            ClickAt(event.a, event.b);
            break;
        case Kind::kControls:
            SetControls(event.controls);
            break;
        }
    }
}

void CHeadlessHost::PumpFrame()
{
    if (m_listener)
        m_listener->FrameDrawn(*this);
    // Recorded input goes first, so a scripted action on the same frame can override it.
    if (m_recording)
        ApplyRecordedEvents(m_framesPumped);
    for (const Event& event : m_events)
        if (event.frame == m_framesPumped)
            event.action(*this);
    ++m_framesPumped;
    // Comes after the events, so a time event counts at once: "0 time 16" moves the default clock
    // from 1000 to 1016 at the first pump.
    m_time += m_frameTime;
    if (m_framesPumped >= m_stopAfter) {
        m_stopped = true;
        m_stopEnabled = false;
    }
}

void CHeadlessHost::GetCursorDelta(int& dx, int& dy) const
{
    dx = m_cursorDx;
    dy = m_cursorDy;
}

void CHeadlessHost::AdvanceCursorReference()
{
    m_cursorRefX += m_cursorDx;
    m_cursorRefY += m_cursorDy;
    // The pointer stays where it is, so the next delta is measured from the new reference.
    m_cursorDx = 0;
    m_cursorDy = 0;
}

void CHeadlessHost::UpdateData()
{
    m_decalType = m_controls.decalType;
    m_color = m_controls.color;
    m_clickMode = m_controls.clickMode;
    m_map = m_controls.map;
}
