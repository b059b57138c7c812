/*
 * Reads the check state from the FLTK widget; a null or non-button widget gives 0.
 */
#include "platform/Button.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Widget.H>

int CButton::GetCheck() const
{
    const Fl_Button* button = dynamic_cast<const Fl_Button*>(GetWidget());
    return button && button->type() == FL_TOGGLE_BUTTON && button->value() ? 1 : 0;
}
