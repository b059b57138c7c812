#include "platform/Button.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Widget.H>

void CButton::SetCheck(int check)
{
    Fl_Button* button = dynamic_cast<Fl_Button*>(GetWidget());
    if (button && button->type() == FL_TOGGLE_BUTTON)
        button->value(check ? 1 : 0);
}

int CButton::GetCheck() const
{
    const Fl_Button* button = dynamic_cast<const Fl_Button*>(GetWidget());
    return button && button->type() == FL_TOGGLE_BUTTON && button->value() ? 1 : 0;
}
