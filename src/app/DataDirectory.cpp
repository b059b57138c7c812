/*
 * Finds the folder that holds the standard textures and makes it the working directory, so that
 * relative file names resolve there. A folder named by the environment variable is decisive;
 * otherwise the program's own folder is tried, then a shared one next to it. Failure is reported
 * on stderr and leaves the working directory as it was.
 */
#include "app/DataDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "texture/TextureTable.h"

namespace {

constexpr const char* kDataVariable = "ORVANE_DATA";

bool IsRegularFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string ParentFolder(const std::string& folder)
{
    // "/usr/bin/orvane" gives "/usr/bin", "/orvane" gives "/", and a name without a slash gives
    // ".".
    const std::string::size_type slash = folder.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : folder.substr(0, slash);
}

std::string Join(const std::string& folder, const char* name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

bool CDataDirectory::HoldsTextures(const std::string& folder)
{
    if (folder.empty())
        return false;
    // The list ends at the first null name; one missing file rules the folder out.
    for (int i = 0; const char* file = CTextureTable::StandardTextureFile(i); ++i)
        if (!IsRegularFile(Join(folder, file)))
            return false;
    return true;
}

std::string CDataDirectory::Find(const char* dataVariable, const std::string& executableFolder, std::string& reason)
{
    reason.clear();
    if (dataVariable) {
        if (HoldsTextures(dataVariable))
            return dataVariable;
        // No fallback to the other folders here, so a mistyped variable is reported instead of
        // hidden.
        reason = std::string("no texture files in ") + kDataVariable + "=" + dataVariable;
        return std::string();
    }
    // An unknown executable folder leaves both entries empty, and HoldsTextures refuses those.
    const std::vector<std::string> candidates = {
        executableFolder,
        executableFolder.empty() ? std::string() : Join(ParentFolder(executableFolder), kShareFolder),
    };
    for (const std::string& folder : candidates)
        if (HoldsTextures(folder))
            return folder;
    reason = "no texture files beside the program (" + candidates[0] + ") or in " + candidates[1];
    return std::string();
}

std::string CDataDirectory::ExecutableFolder()
{
    char path[4096];
    // readlink writes no terminating zero, so one byte is kept free for it.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return std::string();
    path[length] = '\0';
    return ParentFolder(path);
}

bool CDataDirectory::Enter()
{
    std::string reason;
    const std::string folder = Find(std::getenv(kDataVariable), ExecutableFolder(), reason);
    if (!folder.empty() && chdir(folder.c_str()) == 0)
        return true;
    if (!folder.empty())
        reason = "cannot change into " + folder;
    std::fprintf(stderr, "orvane: %s; textures are read from the working directory\n", reason.c_str());
    return false;
}
