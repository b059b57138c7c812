#include "demo/DemoLoop.h"

#include <memory>

#include "demo/DemoHost.h"
#include "demo/DemoRun.h"
#include "demo/TechniqueOverlay.h"

void RunDemoLoop(CDemoHost& host, CDemo& demo)
{
    if (!host.IsStopped())
        return;
    // On the heap: the text pixel buffer is large for a stack frame of nested handlers.
    const std::unique_ptr<CTechniqueOverlay> overlay = std::make_unique<CTechniqueOverlay>();
    RunDemoLoop(host, demo, *overlay);
}

void RunDemoLoop(CDemoHost& host, CDemo& demo, CTechniqueOverlay& overlay)
{
    CDemoRun run(host, demo, overlay);
    if (!run.Begin())
        return;
    while (run.Running())
        run.Step();
    run.End();
}
