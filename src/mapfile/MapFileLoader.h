#pragma once

#include <string>
#include <vector>

#include "mapfile/MapDescription.h"

class CPortalMap;

// Loads a portal map file, or a floor plan (told apart by their first statement): reads
// it (CMapFileReader; or CPlanReader and CPlanCompiler), checks its geometry
// (CMapGeometryCheck), looks up its texture names and builds the map. Either the whole
// map is built or nothing is touched.
class CMapFileLoader {
public:
    enum class Result {
        Loaded,    // map built; warnings may name textures the table lacks
        Missing,   // no file at path
        Failed,    // GetError says why, as "file:line: what is wrong"
    };

    // Builds the map at path into map, which must be freshly constructed; description
    // receives what the file holds (the camera start among it). Both stay untouched
    // unless the result is Loaded.
    Result Load(const std::string& path, CPortalMap& map, CMapDescription& description);
    // The same from text already in memory; name is used in messages.
    Result LoadText(const std::string& name, const char* text, size_t size, CPortalMap& map,
                    CMapDescription& description);

    // The description of a map file's or a plan's text, read and checked as Load does,
    // without building it; false with GetError set on a fault.
    bool Describe(const std::string& name, const char* text, size_t size, CMapDescription& description);

    const std::string& GetError() const { return m_error; }
    const std::vector<std::string>& GetWarnings() const { return m_warnings; }

private:
    void CollectTextureWarnings(const std::string& name, const CMapDescription& description);

    std::string m_error;
    std::vector<std::string> m_warnings;
};
