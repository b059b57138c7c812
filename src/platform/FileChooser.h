#pragma once

#include <string>

// A modal file chooser window of the toolkit: runs its own event loop until the user
// picks a file or cancels.
class CFileChooser {
public:
    // Shows the chooser with this title in folder, offering the files matching pattern
    // (e.g. "*.txt"); true with the chosen file's path, false when cancelled.
    static bool ChooseFile(const char* title, const char* folder, const char* pattern, std::string& path);
};
