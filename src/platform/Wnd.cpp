#include "platform/Wnd.h"

#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

void CWnd::EnableWindow(bool enable)
{
    if (!m_widget)
        return;
    if (enable)
        m_widget->activate();
    else
        m_widget->deactivate();
}

bool CWnd::IsWindowEnabled() const
{
    return m_widget && m_widget->active();
}

void CWnd::SetWindowText(const char* text)
{
    if (!m_widget)
        return;
    m_widget->copy_label(text);
    // Also repaints the background under a control without a box of its own.
    m_widget->redraw_label();
}

const char* CWnd::GetWindowText() const
{
    return m_widget && m_widget->label() ? m_widget->label() : "";
}

CRect CWnd::GetWindowRect() const
{
    CRect rect;
    if (!m_widget)
        return rect;
    // A widget's position is relative to the window that holds it (for a subwindow,
    // its parent window), so one formula serves both.
    const Fl_Window* holder = m_widget->window();
    rect.left = (holder ? holder->x_root() : 0) + m_widget->x();
    rect.top = (holder ? holder->y_root() : 0) + m_widget->y();
    rect.right = rect.left + m_widget->w();
    rect.bottom = rect.top + m_widget->h();
    return rect;
}
