/*
 * Pairs a demo's Start and End behind a begun flag, whether the caller ends the run or the
 * destructor does.
 */
#include "demo/DemoRun.h"

#include "demo/Demo.h"
#include "demo/DemoHost.h"
#include "demo/KeyHelpOverlay.h"
#include "demo/TechniqueOverlay.h"

CDemoRun::CDemoRun(CDemoHost& host, CDemo& demo, CTechniqueOverlay& overlay)
    : m_host(host), m_demo(demo), m_overlay(overlay)
{
}

CDemoRun::~CDemoRun() { End(); }

bool CDemoRun::Begin()
{
    if (m_begun || !m_host.IsStopped())
        return false;
    m_keyHelp = std::make_unique<CKeyHelpOverlay>();
    m_begun = true;
    m_overlay.Reset();
    m_demo.AttachOverlay(&m_overlay);
    m_demo.AttachKeyHelp(m_keyHelp.get());
    m_demo.Start(m_host);
    m_host.EnableStopButton(true);
    m_host.SetStopped(false);
    return true;
}

bool CDemoRun::Running() const { return m_begun && !m_host.IsStopped(); }

void CDemoRun::Step()
{
    m_overlay.BeginFrame(m_host);
    m_keyHelp->BeginFrame(m_host);
    m_demo.Frame(m_host);
    m_host.PumpFrame();
}

void CDemoRun::End()
{
    if (!m_begun)
        return;
    // Cleared before the demo's End, so a further End, such as the destructor's, returns at once.
    m_begun = false;
    m_demo.End(m_host);
    m_demo.AttachKeyHelp(nullptr);
    m_demo.AttachOverlay(nullptr);
    // Freed last, once the demo has ended and been detached from it.
    m_keyHelp.reset();
}
