// Draws the program's icon in the sizes desktops look for, as PNG files named
// <folder>/<size>x<size>/apps/orvane.png (the layout of the hicolor icon theme).
// Usage: icongen FOLDER
#include <sys/stat.h>

#include <cerrno>

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppIconPixels.h"
#include "app/PngWriter.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Creates the folder and its missing parents one prefix at a time: out/16x16/apps makes out, then
// out/16x16, then the whole path. Searching from index 1 skips the slash of an absolute path,
// which would give an empty name.
bool MakeFolders(const std::string& path)
{
    for (std::string::size_type slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        // A folder that exists already counts as made, so the tool can run again over its own
        // output.
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: icongen FOLDER\n");
        return 2;
    }
    for (int size : kSizes) {
        const std::string folder = std::string(argv[1]) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
        DrawAppIcon(pixels.data(), size);
        std::string error;
        // When MakeFolders fails, WriteImage is not called and error stays empty, which is how the
        // message below picks its text.
        if (!MakeFolders(folder) || !CPngWriter::WriteImage(folder + "/orvane.png", size, size, pixels.data(), error)) {
            std::fprintf(stderr, "icongen: %s\n", error.empty() ? ("cannot make " + folder).c_str() : error.c_str());
            return 1;
        }
    }
    return 0;
}
