#pragma once

#include <string>
#include <vector>

// A new folder in the temporary folder for one test, removed with all it holds when the
// object ends. path is empty when the folder could not be made.
struct CScratchFolder {
    std::string path;

    CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;
    ~CScratchFolder();

    // path + "/" + name
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    // The bytes of the file name in the folder; empty when it cannot be read.
    std::string Read(const std::string& name) const;
    // The names the folder holds (also hidden ones), sorted.
    std::vector<std::string> Names() const;
};
