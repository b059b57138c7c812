#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/BenchmarkRun.h"
#include "app/CommandLine.h"
#include "app/DataDirectory.h"
#include "app/DemoApp.h"
#include "app/DemoCatalog.h"
#include "app/MapCheck.h"
#include "app/OffscreenHelper.h"
#include "app/PlanCompileRun.h"
#include "app/RenderRun.h"
#include "app/WindowContext.h"

namespace {

CDemoApp theApp;

// Mesa's software rasterizer (llvmpipe) synchronises all its threads at every frame end
// and whenever the bound framebuffer changes (the light pass binds its render target once
// for each call that lights polygons). The frames are a few hundred thousand pixels:
// measured on 2 and on 15 cores, more threads than two made no demo faster and the
// portal maps slower. Hardware drivers ignore the variable; a value the user set stays.
constexpr const char* kSoftwareRasterizerThreads = "2";

constexpr int kUsageError = 2;

// Hands the run to the offscreen helper, which parses the same arguments again, its file
// names relative to the folder the program was started in, which is no longer the
// working directory once the data folder is entered.
int RunOffscreen(int argc, char** argv)
{
    char folder[4096];
    if (!getcwd(folder, sizeof(folder))) {
        std::perror("orvane: the working directory");
        return 1;
    }
    std::vector<char*> arguments = {argv[0], folder};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    CDataDirectory::Enter();
    return COffscreenHelper::Exec(static_cast<int>(arguments.size()), arguments.data());
}

} // namespace

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", kSoftwareRasterizerThreads, 0);
    CCommandLine line;
    std::string error;
    if (!line.Parse(argc, argv, error)) {
        std::fputs(CCommandLine::Mistake(error).c_str(), stderr);
        return kUsageError;
    }
    switch (line.mode) {
    case CCommandLine::Mode::kHelp:
        std::fputs(CCommandLine::Help(), stdout);
        return 0;
    case CCommandLine::Mode::kVersion:
        std::fputs(CCommandLine::Version(), stdout);
        return 0;
    case CCommandLine::Mode::kCheckMap:
        return CMapCheck::Run(line.checkFiles, stdout, stderr);
    case CCommandLine::Mode::kBenchmark:
    case CCommandLine::Mode::kRender:
        if (line.gl == CCommandLine::GlMode::kOffscreen)
            return RunOffscreen(argc, argv);
        // In a window: on this program's own GL.
        if (!CWindowContext::OpenDisplay())
            return 1;
        CDataDirectory::Enter();
        return line.mode == CCommandLine::Mode::kRender ? CRenderRun::Run(line, CWindowContext::Make)
                                                        : CBenchmarkRun::Run(line, CWindowContext::Make, stdout);
    case CCommandLine::Mode::kCompilePlan:
        return CPlanCompileRun::Run(line, stdout, stderr);
    case CCommandLine::Mode::kDialog:
        break;
    }
    char started[4096];
    if (getcwd(started, sizeof(started)))
        theApp.SetCaptureFolder(started);
    CDataDirectory::Enter();
    if (line.demo >= 0)
        theApp.SetStartCommand(CDemoCatalog::Get(line.demo).buttonId);
    if (line.map > 0)
        theApp.SetStartMap(line.map - 1);
    theApp.SetRenderer(line.renderer);
    theApp.SetStartMapFile(line.mapFile);
    theApp.InitInstance();
    return 0;
}
