/*
 * Asks FLTK for the pointer; get_mouse fills both coordinates by reference.
 */
#include "platform/Cursor.h"

#include <FL/Fl.H>

CPoint GetCursorPosition()
{
    CPoint point;
    Fl::get_mouse(point.x, point.y);
    return point;
}
