/*
 * Replaces the running process with the first executable helper it finds, trying the program's own
 * folder before the installed one.
 */
#include "app/OffscreenHelper.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/DataDirectory.h"

int COffscreenHelper::Exec(int argc, char** argv)
{
    const std::string folder = CDataDirectory::ExecutableFolder();
    // With a folder of /usr/bin the prefix is /usr, which makes /usr/libexec/orvane the second
    // place.
    const std::string prefix = folder.substr(0, folder.find_last_of('/'));
    const std::string candidates[] = {
        folder + "/" + kName,
        prefix + "/" + kInstalledFolder + "/" + kName,
    };
    std::vector<char*> arguments(argv, argv + argc);
    // execv needs a null pointer after the last argument.
    arguments.push_back(nullptr);
    for (const std::string& path : candidates)
        if (access(path.c_str(), X_OK) == 0) {
            execv(path.c_str(), arguments.data());
            std::perror(path.c_str());
            return 1;
        }
    std::fprintf(stderr, "orvane: the offscreen helper %s is neither in %s nor in %s\n", kName, folder.c_str(),
                 (prefix + "/" + kInstalledFolder).c_str());
    return 1;
}
