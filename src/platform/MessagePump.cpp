/*
 * Reduces the result of FLTK's non-blocking check to yes or no.
 */
#include "platform/MessagePump.h"

#include <FL/Fl.H>

bool PumpMessages()
{
    return Fl::check() != 0;
}
