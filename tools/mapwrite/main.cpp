// Writes the portal map files: the two built-in maps as maps/map1.txt and map2.txt and
// the generated ring map as map3.txt, each checked by the map file loader first.
//   mapwrite <maps-dir>           writes the files
//   mapwrite --check <maps-dir>   exits 1 when a file there differs from what it would write
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "RingMap.h"
#include "mapfile/MapDescription.h"
#include "mapfile/MapFileReader.h"
#include "mapfile/MapFileWriter.h"
#include "mapfile/MapGeometryCheck.h"
#include "portal/BuiltInMaps.h"

namespace {

struct MapFile {
    const char* name;
    const char* title;
    void (*describe)(CMapDescription&);
};

const MapFile kMapFiles[] = {
    {"map1.txt", "Map 1, two boxes joined by one square portal", DescribeMap1},
    {"map2.txt", "Map 2, five rooms joined by four portals, with two mirrors", DescribeMap2},
    {"map3.txt", "a ring of 100 cells and a hall between two facing mirrors", DescribeRingMap},
};

// The text of a map file, after making sure the loader accepts it.
bool MapText(const MapFile& file, std::string& text)
{
    CMapDescription description;
    file.describe(description);
    text = CMapFileWriter().Write(description, file.title);
    CMapDescription read;
    CMapFileReader reader(file.name);
    if (!reader.Read(text.data(), text.size(), read)) {
        std::fprintf(stderr, "mapwrite: %s\n", reader.GetError().c_str());
        return false;
    }
    CMapGeometryCheck check(file.name);
    if (!check.Check(read)) {
        std::fprintf(stderr, "mapwrite: %s\n", check.GetError().c_str());
        return false;
    }
    return true;
}

bool SameAsFile(const std::string& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    const std::string existing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in.good() || in.eof() ? existing == text : false;
}

} // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: mapwrite [--check] <maps-dir>\n");
        return 2;
    }
    const std::string directory = argv[argc - 1];
    int failures = 0;
    for (const MapFile& file : kMapFiles) {
        std::string text;
        if (!MapText(file, text))
            return 1;
        const std::string path = directory + "/" + file.name;
        if (check) {
            if (!SameAsFile(path, text)) {
                std::fprintf(stderr, "mapwrite: %s is not what mapwrite writes; run mapwrite %s\n", path.c_str(),
                             directory.c_str());
                ++failures;
            }
            continue;
        }
        std::ofstream out(path, std::ios::binary);
        out << text;
        if (!out.good()) {
            std::fprintf(stderr, "mapwrite: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("wrote %s\n", path.c_str());
    }
    return failures == 0 ? 0 : 1;
}
