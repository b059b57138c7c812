#include "demo/DemoLoop.h"

#include "demo/Demo.h"
#include "demo/DemoHost.h"

void RunDemoLoop(CDemoHost& host, CDemo& demo)
{
    if (!host.IsStopped())
        return;
    demo.Start(host);
    host.EnableStopButton(true);
    host.SetStopped(false);
    while (!host.IsStopped()) {
        demo.Frame(host);
        host.PumpFrame();
    }
    demo.End(host);
}
