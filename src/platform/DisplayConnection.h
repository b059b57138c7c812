#pragma once

#include <string>

// Opens the connection to the X display (as the first window would) and makes losing
// it end the program at once: a message on standard error and exit status 1. Nothing
// else runs on the way out, so no destructor talks to the lost server.
void OpenDisplayEndingOnLoss();
// The same, but a display that cannot be opened is not fatal: false, with display set to
// its name (empty when DISPLAY is not set).
bool OpenDisplayEndingOnLoss(std::string& display);
