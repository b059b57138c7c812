#include "mapfile/MapFileLoader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "mapfile/MapBuilder.h"
#include "mapfile/MapFileReader.h"
#include "mapfile/MapGeometryCheck.h"
#include "texture/TextureTable.h"

CMapFileLoader::Result CMapFileLoader::Load(const std::string& path, CPortalMap& map, CMapDescription& description)
{
    m_error.clear();
    m_warnings.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        if (errno == ENOENT)
            return Result::Missing;
        m_error = path + ": cannot open: " + std::strerror(errno);
        return Result::Failed;
    }
    // One byte more than the reader takes, so that a longer file is reported as such.
    std::string text;
    char buffer[65536];
    size_t got = 0;
    while (text.size() <= CMapFileReader::kMaxFileBytes && (got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, got);
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) {
        m_error = path + ": cannot read the file";
        return Result::Failed;
    }
    return LoadText(path, text.data(), text.size(), map, description);
}

CMapFileLoader::Result CMapFileLoader::LoadText(const std::string& name, const char* text, size_t size,
                                                CPortalMap& map, CMapDescription& description)
{
    m_error.clear();
    m_warnings.clear();
    CMapFileReader reader(name);
    CMapDescription read;
    if (!reader.Read(text, size, read)) {
        m_error = reader.GetError();
        return Result::Failed;
    }
    CMapGeometryCheck check(name);
    if (!check.Check(read)) {
        m_error = check.GetError();
        return Result::Failed;
    }
    CollectTextureWarnings(name, read);
    BuildPortalMap(map, read);
    description = std::move(read);
    return Result::Loaded;
}

void CMapFileLoader::CollectTextureWarnings(const std::string& name, const CMapDescription& description)
{
    std::set<std::string> reported;
    for (const CMapDescription::Sector& sector : description.sectors)
        for (const CMapDescription::Polygon& polygon : sector.polygons)
            if (!polygon.texture.empty() && g_textureTable.Find(polygon.texture.c_str()) == nullptr &&
                reported.insert(polygon.texture).second)
                m_warnings.push_back(name + ":" + std::to_string(polygon.line) + ": texture '" + polygon.texture +
                                     "' is not in the texture table; drawn without texture");
}
