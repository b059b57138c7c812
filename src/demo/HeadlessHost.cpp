#include "demo/HeadlessHost.h"

#include "app/DemoModels.h"
#include "render/Renderer.h"

CHeadlessHost::CHeadlessHost(CRenderer* renderer) : m_renderer(renderer)
{
    BuildCubeModel(m_cube);
    BuildBallModel(m_ball);
    BuildRoomModel(m_room);
    BuildPyramidModel(m_pyramid);
}

void CHeadlessHost::At(int frame, std::function<void(CHeadlessHost&)> action)
{
    m_events.push_back(Event{frame, std::move(action)});
}

void CHeadlessHost::ClickAt(int x, int y)
{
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

void CHeadlessHost::PumpFrame()
{
    if (m_listener)
        m_listener->FrameDrawn(*this);
    for (const Event& event : m_events)
        if (event.frame == m_framesPumped)
            event.action(*this);
    ++m_framesPumped;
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
