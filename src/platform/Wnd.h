#pragma once

#include "platform/Rect.h"

class Fl_Widget;

// A control of a dialog, bound by id through data exchange. The dialog owns the
// widget; the wrapper only refers to it and does nothing while unbound.
class CWnd {
public:
    virtual ~CWnd() {}

    void Attach(Fl_Widget* widget) { m_widget = widget; }
    Fl_Widget* GetWidget() const { return m_widget; }

    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    // Replaces the text (copied) and repaints the control at the next event handling.
    void SetWindowText(const char* text);
    // The current text; "" while unbound or without text.
    const char* GetWindowText() const;
    // The control's rectangle in screen pixels.
    CRect GetWindowRect() const;

private:
    Fl_Widget* m_widget = nullptr;
};
