/*
 * Loads the files one after another and goes on after a fault, so that one run reports on the
 * whole list. The status turns to 1 at the first bad file and is not set back by a valid one after
 * it.
 */
#include "app/MapCheck.h"

#include "mapfile/MapDescription.h"
#include "mapfile/MapFileLoader.h"
#include "portal/PortalMap.h"
#include "texture/TextureTable.h"

int CMapCheck::Run(const std::vector<std::string>& files, std::FILE* out, std::FILE* err)
{
    // The names alone, for the warnings about names the table lacks; no file is read.
    if (g_textureTable.entryCount == 0)
        g_textureTable.DefineStandardTextures();
    int status = 0;
    for (const std::string& file : files) {
        // Made anew for each file, so that no map content, warning or error text carries over to
        // the next.
        CPortalMap map;
        CMapDescription description;
        CMapFileLoader loader;
        switch (loader.Load(file, map, description)) {
        case CMapFileLoader::Result::Loaded:
            std::fprintf(out, "%s: %s\n", file.c_str(), description.CountsText().c_str());
            // Warnings go to err but leave the status alone: the file is still valid.
            for (const std::string& warning : loader.GetWarnings())
                std::fprintf(err, "orvane: warning: %s\n", warning.c_str());
            break;
        case CMapFileLoader::Result::Missing:
            std::fprintf(err, "orvane: %s: no such file\n", file.c_str());
            status = 1;
            break;
        case CMapFileLoader::Result::Failed:
            std::fprintf(err, "orvane: %s\n", loader.GetError().c_str());
            status = 1;
            break;
        }
    }
    return status;
}
