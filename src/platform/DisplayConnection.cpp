#include "platform/DisplayConnection.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr const char* kDisplayLostMessage = "Orvane: the connection to the X display was lost; the program ends.\n";

// Xlib's handler for a broken connection must not return. Destructors and exit handlers
// would reach the lost server again (the GL context, the toolkit's windows), so the
// process ends right here, after the buffered output has been written.
int OnDisplayLost(Display*)
{
    std::fflush(stdout);
    std::fputs(kDisplayLostMessage, stderr);
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

void OpenDisplayEndingOnLoss()
{
    // The toolkit installs its own handler when it opens the display; ours replaces it.
    fl_open_display();
    XSetIOErrorHandler(OnDisplayLost);
}

bool OpenDisplayEndingOnLoss(std::string& display)
{
    if (!fl_display) {
        Display* connection = XOpenDisplay(nullptr);
        if (!connection) {
            display = XDisplayName(nullptr);
            return false;
        }
        fl_open_display(connection);
    }
    XSetIOErrorHandler(OnDisplayLost);
    return true;
}
