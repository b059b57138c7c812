/*
 * Prepares the host completely in the constructor, so that the caller has just the loop to run.
 * The models come before the host, which takes their meshes.
 */
#include "app/HeadlessRun.h"

#include "app/DemoCatalog.h"

CHeadlessRun::CHeadlessRun(CRenderer& renderer, int demoIndex, int map, const std::string& mapFile,
                   const CInputRecording* recording)
    : host(&renderer, models.Meshes()), demo(CDemoCatalog::Get(demoIndex).create())
{
    host.SetFrameTime(kFrameTime);
    // Map 3 becomes index 2; 0 leaves the controls' own default.
    if (map > 0)
        host.GetControls().map = map - 1;
    if (!mapFile.empty())
        host.RequestMapFile(mapFile);
    if (recording)
        host.Play(*recording);
}
