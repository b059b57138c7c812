#pragma once

#include <string>
#include <vector>

// Where "Map 3" to "Map 5" look for map3.txt to map5.txt: the user's own map folder
// ($XDG_DATA_HOME/orvane/maps, by default ~/.local/share/orvane/maps) first, then maps/
// of the data folder (the working directory), whose textures every map uses.
class CMapSearchPath {
public:
    static constexpr const char* kDataFolderMaps = "maps";

    // The folders for the given environment values (null or empty when unset; an
    // XDG_DATA_HOME that is not an absolute path is ignored, as the XDG rules say).
    static std::vector<std::string> Folders(const char* xdgDataHome, const char* home);
    // The folders for the process environment.
    static std::vector<std::string> Default();

    // The path of name in the first of folders that has an entry of that name (of any
    // kind: the loader refuses what is not a regular file); empty when none has.
    static std::string Find(const std::vector<std::string>& folders, const std::string& name);
    // The message for a name no folder has: "map4.txt: no such file in A or B", each
    // folder as an absolute path.
    static std::string NotFound(const std::vector<std::string>& folders, const std::string& name);
};
