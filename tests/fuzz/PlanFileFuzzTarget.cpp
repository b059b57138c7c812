// Feeds arbitrary bytes to the floor plan reader and compiler. A rejection must carry a
// message naming the file and a line; a plan the reader accepts must compile, unless the
// map it makes would break a map file's limits (which the compiler and the lightmap
// check report at the plan's lines), and the compiled map, written out as a map file,
// must load with every rule of the map file loader.
// Crashes, aborts, hangs and sanitizer reports are the findings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mapfile/MapDescription.h"
#include "mapfile/MapFileLoader.h"
#include "mapfile/MapFileWriter.h"
#include "mapfile/MapGeometryCheck.h"
#include "mapfile/PlanCompiler.h"
#include "mapfile/PlanDescription.h"
#include "mapfile/PlanReader.h"
#include "portal/PortalMap.h"
#include "texture/TextureTable.h"

namespace {

constexpr const char* kName = "fuzz.txt";

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool NamesALine(const std::string& message)
{
    const std::string head = std::string(kName) + ":";
    return message.rfind(head, 0) == 0 && message.size() > head.size() && message[head.size()] >= '1' &&
           message[head.size()] <= '9';
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool tableReady = [] {
        g_textureTable.DefineStandardTextures();
        return true;
    }();
    (void)tableReady;
    const char* text = reinterpret_cast<const char*>(data);
    CPlanReader reader(kName);
    CPlanDescription plan;
    if (!reader.Read(text, size, plan)) {
        Require(NamesALine(reader.GetError()));
        return 0;
    }
    CPlanCompiler compiler(kName);
    CMapDescription map;
    if (!compiler.Compile(plan, map)) {
        // Only a mirror on a shared wall and the map file limits stop a plan read whole.
        const std::string& error = compiler.GetError();
        Require(NamesALine(error));
        Require(Contains(error, "mirror") || Contains(error, "more than"));
        return 0;
    }
    Require(compiler.GetSectorRooms().size() == map.sectors.size());
    CMapGeometryCheck check(kName);
    if (!check.Check(map)) {
        Require(NamesALine(check.GetError()) && Contains(check.GetError(), "lightmap"));
        return 0;
    }
    const std::string written = CMapFileWriter().Write(map, "fuzzed plan");
    CPortalMap built;
    CMapDescription loaded;
    CMapFileLoader loader;
    Require(loader.LoadText("written.txt", written.data(), written.size(), built, loaded) ==
            CMapFileLoader::Result::Loaded);
    Require(built.sectorCount == static_cast<int>(map.sectors.size()));
    return 0;
}
