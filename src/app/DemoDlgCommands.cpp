/*
 * Routes control ids to their handlers and runs one demo at a time inside the button handler that
 * asked for it. A command id goes through OnCommand to the message map. The six demo handlers
 * differ in the catalog name they give RunDemo, which creates the demo, runs the shared loop and
 * closes an open recording. Handlers called during that loop talk to it through members:
 * OnViewClick leaves a ray for the demo, and ToggleRecording leaves a request that RunDemo reads
 * once the loop has returned.
 */
#include "app/DemoDlg.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/DemoCatalog.h"
#include "app/DialogMessages.h"
#include "demo/DemoLoop.h"
#include "math/ObjectFrame.h"
#include "platform/Cursor.h"
#include "platform/MessageBox.h"
#include "demo/Demo.h"
#include "render/Renderer.h"

namespace {

constexpr const char* kApplicationName = "Orvane";
constexpr const char* kNoOpenGlMessage =
    "OpenGL is not available on this display (no GLX visual with RGBA, depth and stencil buffers). "
    "The demos cannot run.";

}  // namespace

const CCommandEntry<CDemoDlg> CDemoDlg::s_messageMap[] = {
    {1016, &CDemoDlg::OnButton1},
    {1018, &CDemoDlg::RunTestGlDemo},
    {1019, &CDemoDlg::OnStop},
    {1021, &CDemoDlg::OnButton4},
    {1017, &CDemoDlg::OnViewClick},
    {1022, &CDemoDlg::RunSpinCubeDemo},
    {1024, &CDemoDlg::RunRollingBallDemo},
    {1025, &CDemoDlg::RunClickScreenDemo},
    {1026, &CDemoDlg::RunDecalsDemo},
    {1042, &CDemoDlg::RunPortalDemo},
};

bool CDemoDlg::OnCommand(int id)
{
    // The map buttons have no entry in the message map; the demos learn of them through this
    // count. It grows even when the button clicked was already checked, which the radio value
    // alone would not show.
    if (id >= kFirstMapId && id <= kLastMapId)
        ++m_nMapClicks;
    return DispatchCommand(*this, s_messageMap, id);
}


void CDemoDlg::OnButton1()
{
    UpdateData(true);
    // A value outside 0 to 5, such as -1, gives null and shows no box.
    if (const char* message = DialogMessages::DecalType(m_nDecalType))
        ShowMessageBox(message, kApplicationName);
}

void CDemoDlg::OnButton4()
{
    for (const std::string& result : DialogMessages::VectorResults())
        ShowMessageBox(result.c_str(), kApplicationName);
}

void CDemoDlg::OnViewClick()
{
    CRenderer* renderer = GetRenderer();
    // Without a renderer no ray can be computed, so the click is dropped before a member changes.
    if (!renderer)
        return;
    const CPoint cursor = GetCursorPosition();
    const CRect view = m_wndView.GetWindowRect();
    // Cursor and view rectangle share one coordinate system, so the difference is a pixel inside
    // the view: cursor (420, 310) over a view at (100, 60) gives (320, 250). Direction and eye are
    // taken together, so the ray stays consistent if the camera moves before the demo reads it.
    m_vClickDirection = renderer->ScreenToWorldDirection(cursor.x - view.left, cursor.y - view.top);
    m_vClickEye = renderer->GetViewFrame().position;
    m_bViewClicked = true;
    // Unlike m_bViewClicked, which waits for the demo to clear it, this flag lasts only until
    // PumpFrame has offered the click to the recorder.
    m_bClickedThisPump = true;
    m_ptClickPixel = CPoint{cursor.x - view.left, cursor.y - view.top};
}

void CDemoDlg::RunTestGlDemo()
{
    RunDemo("test-gl");
}

void CDemoDlg::RunSpinCubeDemo()
{
    RunDemo("spin-cube");
}

void CDemoDlg::RunRollingBallDemo()
{
    RunDemo("rolling-ball");
}

void CDemoDlg::RunClickScreenDemo()
{
    RunDemo("click-screen");
}

void CDemoDlg::RunDecalsDemo()
{
    RunDemo("decals");
}

void CDemoDlg::RunPortalDemo()
{
    RunDemo("portal-map");
}

void CDemoDlg::RunDemo(const char* name)
{
    // Another demo's loop runs further up the stack: this button does nothing.
    if (!m_bOpenGl || !m_bStopped)
        return;
    const CDemoEntry& entry = CDemoCatalog::Get(CDemoCatalog::Find(name));
    do {
        // Each pass creates a new demo, so a recorded run starts from initial state and not from
        // where the interrupted one stood.
        const std::unique_ptr<CDemo> demo = entry.create();
        if (m_bRecordRequested) {
            // Cleared before the loop runs; left set, it would restart the demo without end.
            m_bRecordRequested = false;
            StartRecording(entry.name);
        }
        m_pRunningDemo = demo.get();
        m_bMapFilesOpen = std::strcmp(entry.name, "portal-map") == 0;
        RunDemoLoop(*this, *demo);
        m_bMapFilesOpen = false;
        m_pRunningDemo = nullptr;
        // Still recording here means the demo ended before F9 was pressed again. The file is
        // finished while the demo object lives, because its final state is part of it.
        if (m_recorder.IsRecording())
            FinishRecording(*demo);
    } while (m_bRecordRequested);
}

void CDemoDlg::ToggleRecording()
{
    if (m_recorder.IsRecording()) {
        // The pointer is valid here: a recording starts only in RunDemo, just before the pointer
        // is set, and is finished before RunDemo lets go of the demo.
        FinishRecording(*m_pRunningDemo);
    } else if (m_pRunningDemo) {
        // The recording starts with the demo's start, which a replay can reproduce.
        m_bRecordRequested = true;
        // Stopping makes the current loop return to RunDemo, whose do-while sees the request and
        // goes round again.
        SetStopped(true);
    }
}

void CDemoDlg::StartRecording(const char* demo)
{
    CInputRecorder::Frame initial = RecordedFrame();
    // A click still waiting from the earlier run would otherwise reach the new demo without being
    // in the recording.
    m_bViewClicked = false;
    const CRect view = m_wndView.GetWindowRect();
    std::string error;
    // The view size goes with the recording because click positions are stored as view pixels.
    if (m_recorder.Start(demo, view.right - view.left, view.bottom - view.top, initial, error))
        SetDebugText(("recording " + std::string(demo) + " (F9 stops): " + m_recorder.Path()).c_str());
    else
        SetDebugText(("no recording: " + error).c_str());
}

void CDemoDlg::FinishRecording(const CDemo& demo)
{
    std::string error;
    if (m_recorder.Finish(demo.DescribeState(), error))
        SetDebugText(("recording saved to " + m_recorder.Path()).c_str());
    else
        SetDebugText(("recording lost: " + error).c_str());
}

void CDemoDlg::ReportNoOpenGl()
{
    std::fprintf(stderr, "%s: %s\n", kApplicationName, kNoOpenGlMessage);
    ShowMessageBox(kNoOpenGlMessage, kApplicationName);
}
