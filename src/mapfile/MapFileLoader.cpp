/*
 * Takes map text through reading, checking and building. Load fetches the file's bytes and hands
 * them to LoadText, which gets a checked description from Describe, collects texture warnings and
 * then builds the map. Each stage fills a local description that is moved to the caller's only
 * after the last step that can fail.
 */
#include "mapfile/MapFileLoader.h"

#include <cstring>
#include <set>

#include "io/RegularFile.h"
#include "mapfile/MapBuilder.h"
#include "mapfile/MapFileReader.h"
#include "mapfile/MapGeometryCheck.h"
#include "mapfile/PlanCompiler.h"
#include "mapfile/PlanReader.h"
#include "texture/TextureTable.h"

CMapFileLoader::Result CMapFileLoader::Load(const std::string& path, CPortalMap& map, CMapDescription& description)
{
    // Cleared here as well as further on, because a file that cannot be read returns before
    // LoadText and Describe are reached.
    m_error.clear();
    m_warnings.clear();
    CRegularFile file;
    switch (file.Read(path.c_str(), CMapFileReader::kMaxFileBytes)) {
    case CRegularFile::Status::Read:
        break;
    case CRegularFile::Status::Missing:
        // The one unsuccessful result that leaves the error text empty.
        return Result::Missing;
    case CRegularFile::Status::NotRegular:
        m_error = path + ": not a regular file";
        return Result::Failed;
    case CRegularFile::Status::TooLarge:
        m_error = path + ":1: " + CMapFileReader::TooLargeText();
        return Result::Failed;
    case CRegularFile::Status::Failed:
        m_error = path + ": cannot read: " + std::strerror(file.GetErrno());
        return Result::Failed;
    }
    return LoadText(path, reinterpret_cast<const char*>(file.GetBytes()), file.GetSize(), map, description);
}

CMapFileLoader::Result CMapFileLoader::LoadText(const std::string& name, const char* text, size_t size,
                                                CPortalMap& map, CMapDescription& description)
{
    // Describe resets only the error, so calling it alone keeps the warnings of an earlier load.
    m_warnings.clear();
    CMapDescription read;
    if (!Describe(name, text, size, read))
        return Result::Failed;
    CollectTextureWarnings(name, read);
    BuildPortalMap(map, read);
    description = std::move(read);
    return Result::Loaded;
}

bool CMapFileLoader::Describe(const std::string& name, const char* text, size_t size, CMapDescription& description)
{
    m_error.clear();
    CMapDescription read;
    // Both branches end in the same kind of description, so the geometry check below covers plans
    // and map files alike.
    if (CPlanReader::IsPlan(text, size)) {
        CPlanReader reader(name);
        CPlanDescription plan;
        if (!reader.Read(text, size, plan)) {
            m_error = reader.GetError();
            return false;
        }
        CPlanCompiler compiler(name);
        if (!compiler.Compile(plan, read)) {
            m_error = compiler.GetError();
            return false;
        }
    } else {
        CMapFileReader reader(name);
        if (!reader.Read(text, size, read)) {
            m_error = reader.GetError();
            return false;
        }
    }
    CMapGeometryCheck check(name);
    if (!check.Check(read)) {
        m_error = check.GetError();
        return false;
    }
    description = std::move(read);
    return true;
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
