/*
 * Builds the ordered list of folders that may hold a map, looks a name up in it and words the
 * error when nothing is found. Default feeds the environment to Folders; handing the same list to
 * Find and then to NotFound keeps the message true to the folders searched.
 */
#include "mapfile/MapSearchPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr const char* kUserMaps = "/orvane/maps";

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

} // namespace

std::vector<std::string> CMapSearchPath::Folders(const char* xdgDataHome, const char* home)
{
    std::vector<std::string> folders;
    // A relative XDG_DATA_HOME falls through to HOME, just as an unset one does.
    if (IsSet(xdgDataHome) && xdgDataHome[0] == '/')
        folders.push_back(std::string(xdgDataHome) + kUserMaps);
    else if (IsSet(home))
        folders.push_back(std::string(home) + "/.local/share" + kUserMaps);
    folders.push_back(kDataFolderMaps);
    return folders;
}

std::vector<std::string> CMapSearchPath::Default()
{
    return Folders(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string CMapSearchPath::Find(const std::vector<std::string>& folders, const std::string& name)
{
    for (const std::string& folder : folders) {
        const std::string path = folder + "/" + name;
        struct stat status;
        if (stat(path.c_str(), &status) == 0)
            return path;
    }
    return std::string();
}

std::string CMapSearchPath::NotFound(const std::vector<std::string>& folders, const std::string& name)
{
    char working[4096];
    std::string here = getcwd(working, sizeof(working)) ? std::string(working) : std::string();
    // The root ("/", the web page's data folder) already ends in the separator.
    if (!here.empty() && here.back() != '/')
        here += '/';
    std::string places;
    // Three folders read as "A, B or C". If getcwd failed, here is empty and relative folders are
    // shown as given.
    for (size_t i = 0; i < folders.size(); ++i)
        places += (i == 0 ? "" : i + 1 == folders.size() ? " or " : ", ") +
                  (folders[i].empty() || folders[i][0] == '/' ? folders[i] : here + folders[i]);
    return name + ": no such file in " + places;
}
