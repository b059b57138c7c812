/*
 * Makes a uniquely named folder under /tmp, gives tests access to its files and names, and deletes
 * the whole tree in the destructor.
 */
#include "ScratchFolder.h"

#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

CScratchFolder::CScratchFolder()
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/orvane-test-XXXXXX";
    path = mkdtemp(pattern) ? pattern : "";
}

CScratchFolder::~CScratchFolder()
{
    // With an error code remove_all reports failures there instead of throwing from the
    // destructor.
    std::error_code ignored;
    if (!path.empty())
        std::filesystem::remove_all(path, ignored);
}

std::string CScratchFolder::Read(const std::string& name) const
{
    std::ifstream file(*this / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<std::string> CScratchFolder::Names() const
{
    std::vector<std::string> names;
    if (DIR* folder = opendir(path.c_str())) {
        while (const dirent* entry = readdir(folder))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(folder);
    }
    // readdir gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}
