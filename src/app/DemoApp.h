#pragma once

// The application object: shows the main dialog modally; the program ends when it
// closes.
class CDemoApp {
public:
    // Runs the main dialog to its end; false, so the application does not go on to a
    // message loop of its own.
    bool InitInstance();
};
