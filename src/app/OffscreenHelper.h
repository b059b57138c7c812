#pragma once

// Hands an offscreen run (--render, --benchmark) to the orvane-offscreen helper with
// the folder the program was started in and the program's own arguments. The helper sits beside the program in the build tree and
// in <prefix>/libexec/orvane once installed.
class COffscreenHelper {
public:
    static constexpr const char* kName = "orvane-offscreen";
    static constexpr const char* kInstalledFolder = "libexec/orvane";

    // Replaces the process with the helper; returns only when it cannot be started,
    // with a message on standard error and exit status 1.
    static int Exec(int argc, char** argv);
};
