#include "app/DemoDlg.h"

#include <cstdio>

#include "platform/Cursor.h"
#include "platform/Keyboard.h"
#include "platform/MessagePump.h"
#include "platform/StateTrace.h"

namespace {
constexpr int kEscapeKey = 27;
}

void CDemoDlg::PumpFrame()
{
    // Events are dispatched straight to their widgets, so Escape keeps no dialog
    // meaning while a demo runs; the quit condition just ends this frame's pumping.
    PumpMessages();

    CKeyboard::GetState(m_keys);

    // True from the frame Escape is first seen down until it is seen up again, so one
    // press toggles maneuver mode once.
    static bool s_escapeLatch = false;
    if (m_keys[kEscapeKey]) {
        if (!s_escapeLatch) {
            s_escapeLatch = true;
            m_bManeuver = !m_bManeuver;
            if (m_bManeuver) {
                m_txtManeuver.SetWindowText("MANEUVER ON");
                m_ptCursorRef = GetCursorPosition();
                m_ptCursorDelta = CPoint();
            } else {
                m_txtManeuver.SetWindowText("MANEUVER OFF");
            }
        }
    } else {
        s_escapeLatch = false;
    }

    if (m_bManeuver) {
        const CPoint cursor = GetCursorPosition();
        m_ptCursorDelta.x = cursor.x - m_ptCursorRef.x;
        m_ptCursorDelta.y = cursor.y - m_ptCursorRef.y;
    }

    if (m_bTracePending) {
        m_bTracePending = false;
        WriteTrace();
    }
}

void CDemoDlg::OnStop()
{
    SetStopped(true);
    m_btnStop.EnableWindow(false);
}

void CDemoDlg::OnTraceRequest()
{
    if (m_bStopped)
        WriteTrace();
    else
        m_bTracePending = true;
}

void CDemoDlg::WriteTrace() const
{
    CStateTrace::Print("trace begin");
    WriteControlStates();
    CStateTrace::Print("state stopped=%d maneuver=%d decal=%d color=%d click=%d map=%d viewclicked=%d delta=%d,%d",
                       m_bStopped ? 1 : 0, m_bManeuver ? 1 : 0, m_nDecalType, m_nColor, m_nClickMode, m_nMap,
                       m_bViewClicked ? 1 : 0, m_ptCursorDelta.x, m_ptCursorDelta.y);
    char line[CKeyboard::kKeyCount * 8 + 8] = "keys";
    int length = 4;
    for (int code = 0; code < CKeyboard::kKeyCount; ++code)
        if (m_keys[code])
            length += std::snprintf(line + length, sizeof(line) - length, " %d=%d", code, m_keys[code]);
    CStateTrace::Print("%s", line);
    CStateTrace::Print("trace end");
}
