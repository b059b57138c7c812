/*
 * Ties the page's controls, keys, pointer and animation frames to one host and at most one demo
 * run at a time. A demo button, a map file or a demo name leads to StartDemo, which builds the
 * demo and its run. Frame then steps that run and, once it has stopped, closes it through EndRun
 * or FinishTest. Initialize has to succeed first, because StartDemo refuses without a context. The
 * demo, the run and the host's controls are shared state, so a change to a control reaches the
 * demo through the host.
 */
#include "web/WebPage.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "app/DemoCatalog.h"
#include "app/DialogMessages.h"
#include "demo/Demo.h"
#include "demo/DemoRun.h"
#include "demo/TechniqueOverlay.h"
#include "render/ShaderGl.h"
#include "render/ShaderRenderer.h"
#include "texture/TextureTable.h"

namespace {

// Dialog control ids the page's side handles itself.
constexpr int kButton1 = 1016;
constexpr int kButton4 = 1021;
constexpr int kStopButton = 1019;
constexpr int kTestGlButton = 1018;
constexpr int kGreetingText = 1020;
constexpr int kInfoText = 1023;
constexpr int kDebugText = 1027;
constexpr int kManeuverText = 1046;
constexpr const char* kPortalDemo = "portal-map";

}  // namespace

CWebPage::CWebPage()
    : m_texturesDefined(DefineTextures()),
      m_host(&g_shaderRenderer, m_models.Meshes()),
      m_overlay(std::make_unique<CTechniqueOverlay>()),
      m_maneuverText("MANEUVER OFF")
{
    // Interactive runs last until "Stop"; their clock is the browser's (Frame).
    m_host.StopAfterFrames(INT_MAX);
    m_host.SetFrameTime(0);
}

CWebPage::~CWebPage()
{
    // The run ends while the renderer and the canvas surface still exist; m_surface goes only
    // after this body, with the other members.
    EndRun();
    g_shaderRenderer.Shutdown();
}

bool CWebPage::DefineTextures()
{
    // The table is global, so a second page finds it filled and leaves it as it is.
    if (g_textureTable.entryCount == 0)
        g_textureTable.DefineStandardTextures();
    return true;
}

bool CWebPage::Initialize(const char* canvas)
{
    // The renderer shuts down before the next line destroys the old surface, so a repeated
    // Initialize does not pull the context from under it.
    g_shaderRenderer.Shutdown();
    m_surface = std::make_unique<CCanvasSurface>(canvas);
    g_renderer = &g_shaderRenderer;
    g_shaderRenderer.Initialize(m_surface.get());
    return g_shaderRenderer.HasContext();
}

void CWebPage::Command(int id)
{
    if (id == kButton1) {
        // A null message queues nothing.
        if (const char* message = DialogMessages::DecalType(m_host.GetControls().decalType))
            m_messages.push_back(message);
        return;
    }
    if (id == kButton4) {
        for (const std::string& result : DialogMessages::VectorResults())
            m_messages.push_back(result);
        return;
    }
    if (id == kStopButton) {
        // As the dialog's "Stop": the run ends at its next animation frame.
        m_host.SetStopped(true);
        m_host.EnableStopButton(false);
        return;
    }
    // Demo buttons are matched before the radio buttons. StartDemo's result is dropped, so a press
    // it refuses has no effect.
    for (int index = 0; index < CDemoCatalog::kCount; ++index)
        if (CDemoCatalog::Get(index).buttonId == id) {
            StartDemo(index);
            return;
        }
    const CWebControls::Control control = m_controls.Find(id);
    // An index of 0 or more marks a radio button, which can only be switched on here; check boxes
    // go through SetChecked.
    if (control.index >= 0)
        CWebControls::Set(control, true, m_host);
}

void CWebPage::SetChecked(int id, bool checked)
{
    const CWebControls::Control control = m_controls.Find(id);
    if (control.value != CWebControls::EValue::kNone && control.index < 0)
        CWebControls::Set(control, checked, m_host);
}

int CWebPage::GetChecked(int id) const
{
    const CWebControls::Control control = m_controls.Find(id);
    if (control.value == CWebControls::EValue::kNone)
        return -1;
    // The host's controls are what the page's controls show.
    return CWebControls::IsChecked(control, m_host.GetControls()) ? 1 : 0;
}

bool CWebPage::IsEnabled(int id) const
{
    if (id == kStopButton)
        return m_host.IsStopButtonEnabled();
    if (id == kTestGlButton)
        return m_host.IsTestGlButtonEnabled();
    return true;
}

const char* CWebPage::GetText(int id) const
{
    switch (id) {
    case kInfoText:
        return m_host.GetInfoText().c_str();
    case kDebugText:
        return m_host.GetDebugText().c_str();
    case kGreetingText:
        // An empty greeting gives null, while the Info and Debug lines are returned even when
        // empty.
        return m_host.GetGreetingText().empty() ? nullptr : m_host.GetGreetingText().c_str();
    case kManeuverText:
        return m_maneuverText.c_str();
    default:
        return nullptr;
    }
}

bool CWebPage::TakeMessage(std::string& text)
{
    if (m_messages.empty())
        return false;
    text = m_messages.front();
    m_messages.erase(m_messages.begin());
    return true;
}

void CWebPage::SetKey(int code, bool down) { m_host.SetKey(code, down); }

void CWebPage::ReleaseKeys()
{
    for (int code = 0; code < 256; ++code)
        m_host.SetKey(code, false);
}

void CWebPage::ClickView(int x, int y)
{
    if (HasContext())
        m_host.ClickAt(x, y);
}

void CWebPage::SetManeuver(bool on)
{
    // Setting the present state again returns early and so keeps the movement summed up so far.
    if (on == m_host.IsManeuver())
        return;
    // As the dialog: the movement counts from where the pointer is when it goes on.
    m_host.SetManeuver(on);
    m_host.SetCursorDelta(0, 0);
    m_maneuverText = on ? "MANEUVER ON" : "MANEUVER OFF";
}

void CWebPage::MoveCursor(int dx, int dy)
{
    if (!m_host.IsManeuver())
        return;
    int x = 0;
    int y = 0;
    // Movement adds up in the host: 5, -2 followed by 3, 4 leaves 8, 2 if nothing resets it in
    // between.
    m_host.GetCursorDelta(x, y);
    m_host.SetCursorDelta(x + dx, y + dy);
}

bool CWebPage::OpenMapFile(const std::string& path)
{
    const int portal = CDemoCatalog::Find(kPortalDemo);
    if (IsRunning() && m_demoIndex != portal)
        return false;
    // The request is placed before the demo starts, so it is already waiting in the host when the
    // portal demo begins.
    m_host.RequestMapFile(path);
    if (!IsRunning())
        StartDemo(portal);
    return true;
}

bool CWebPage::StartNamedDemo(const char* name, int map)
{
    const int index = CDemoCatalog::Find(name);
    if (index < 0 || IsRunning())
        return false;
    // The page counts maps from 1 and the controls from 0, so map 3 is stored as 2. Other values,
    // such as 0, keep the map that is checked.
    if (map >= 1 && map <= kMapCount)
        m_host.GetControls().map = map - 1;
    return StartDemo(index);
}

bool CWebPage::IsRunning() const { return m_run && m_run->Running(); }

const char* CWebPage::RunningDemo() const { return IsRunning() ? CDemoCatalog::Get(m_demoIndex).name : ""; }

int CWebPage::GetWidth() const { return m_surface ? m_surface->GetWidth() : 0; }

int CWebPage::GetHeight() const { return m_surface ? m_surface->GetHeight() : 0; }

bool CWebPage::StartDemo(int index)
{
    if (IsRunning() || !HasContext())
        return false;
    // A run that has finished can still be held here, so it is cleared before the demo it was
    // built on is replaced.
    EndRun();
    m_demo = CDemoCatalog::Get(index).create();
    m_demoIndex = index;
    m_run = std::make_unique<CDemoRun>(m_host, *m_demo, *m_overlay);
    m_surface->MakeCurrent(true);
    return m_run->Begin();
}

void CWebPage::EndRun()
{
    if (m_run)
        m_run->End();
    // The run was given a reference to the demo, so it goes first.
    m_run.reset();
    m_demo.reset();
}

void CWebPage::Frame(double nowMs)
{
    if (!m_run)
        return;
    if (!m_testing) {
        // The clock as the dialog reads it: milliseconds, differences taken modulo 2^32.
        const double wrapped = std::fmod(std::floor(nowMs), 4294967296.0);
        // 4294967300.7 floors to 4294967300 and wraps to 4. fmod keeps the sign of its first
        // operand, and converting a negative double to an unsigned type is undefined, so such a
        // time becomes 0.
        m_host.SetTime(static_cast<uint32_t>(wrapped >= 0.0 ? wrapped : 0.0));
    }
    if (m_run->Running()) {
        m_run->Step();
        // A test run's frame ends when the browser has drawn it, so that the frame times the
        // page measures hold the drawing too: WebGL draws asynchronously, and Chromium's
        // finish does not wait, but reading a pixel does.
        if (m_testing) {
            uint8_t pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        }
    }
    // Asked again after Step, because that step may have been the last; the run is then closed in
    // the same animation frame.
    if (!m_run->Running()) {
        if (m_testing)
            FinishTest();
        else
            EndRun();
    }
}
