#pragma once

// Opens the connection to the X display (as the first window would) and makes losing
// it end the program at once: a message on standard error and exit status 1. Nothing
// else runs on the way out, so no destructor talks to the lost server.
void OpenDisplayEndingOnLoss();
