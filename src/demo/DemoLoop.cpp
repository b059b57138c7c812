#include "demo/DemoLoop.h"

#include <memory>

#include "demo/Demo.h"
#include "demo/DemoHost.h"
#include "demo/KeyHelpOverlay.h"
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
    if (!host.IsStopped())
        return;
    // On the heap, as the technique overlay in the loop above.
    const std::unique_ptr<CKeyHelpOverlay> keyHelp = std::make_unique<CKeyHelpOverlay>();
    overlay.Reset();
    demo.AttachOverlay(&overlay);
    demo.AttachKeyHelp(keyHelp.get());
    demo.Start(host);
    host.EnableStopButton(true);
    host.SetStopped(false);
    while (!host.IsStopped()) {
        overlay.BeginFrame(host);
        keyHelp->BeginFrame(host);
        demo.Frame(host);
        host.PumpFrame();
    }
    demo.End(host);
    demo.AttachKeyHelp(nullptr);
    demo.AttachOverlay(nullptr);
}
