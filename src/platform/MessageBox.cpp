/*
 * Writes the message to the state trace, then blocks in FLTK's message box.
 */
#include "platform/MessageBox.h"

#include <FL/fl_ask.H>

#include "platform/StateTrace.h"

void ShowMessageBox(const char* text, const char* caption)
{
    CStateTrace::Print("message %s", text);
    fl_close = "OK";
    fl_message_title(caption);
    fl_message("%s", text);
}
