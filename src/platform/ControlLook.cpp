/*
 * Sets FLTK's global scheme, which applies to the whole application, not one window.
 */
#include "platform/ControlLook.h"

#include <FL/Fl.H>

void EnableControlLook()
{
    Fl::scheme("gtk+");
}
