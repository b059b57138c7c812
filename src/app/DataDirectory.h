#pragma once

#include <string>

// The folder the program reads its texture and map files from. At start-up the program
// makes it the working directory, so that it finds its files wherever it is started.
class CDataDirectory {
public:
    // Path of the shared data folder below an installation prefix.
    static constexpr const char* kShareFolder = "share/orvane";

    // The folder to use: dataVariable (the value of ORVANE_DATA) when it is set and
    // holds the texture files; without it the executable's folder when that holds them
    // (the build tree), else <prefix>/share/orvane with the executable folder's parent
    // as prefix. Empty when the folder chosen or every candidate lacks the textures;
    // reason then says where the program looked.
    static std::string Find(const char* dataVariable, const std::string& executableFolder, std::string& reason);
    // True when every one of the program's texture files is a regular file in folder.
    static bool HoldsTextures(const std::string& folder);
    // The folder holding the running executable; empty when it cannot be read.
    static std::string ExecutableFolder();
    // Find with the environment and the running executable, then changes into that
    // folder. When none holds the textures it writes one line on standard error and
    // stays in the working directory. False in that case.
    static bool Enter();
};
