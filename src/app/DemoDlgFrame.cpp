/*
 * Does the dialog's work for one frame of a running demo: dispatches events, samples the keyboard
 * and acts on the keys the dialog keeps for itself. PumpFrame fixes the order: events come first,
 * then the key snapshot that the later steps read, then maneuver mode, recording, capture, map
 * file input and a delayed trace. Keys that act once per press each have a latch, set while the
 * key is down and released when a snapshot shows it up. RecordedFrame gathers what the demo is
 * about to see, both for each recorded frame and for a recording's initial state. Stop and trace
 * requests arrive as events and leave flags for the loop or for the end of the pumping.
 */
#include "app/DemoDlg.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/PngWriter.h"

#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/FileChooser.h"
#include "platform/GlView.h"
#include "platform/Keyboard.h"
#include "platform/MessagePump.h"
#include "platform/StateTrace.h"

namespace {
// Indexes into the m_keys snapshot. Letter keys use the code of the capital letter, so 'O' is
// entry 79 whether or not Shift is held.
constexpr int kEscapeKey = 27;
constexpr int kControlKey = 17;
constexpr int kOpenKey = 'O';
constexpr int kPasteKey = 'V';
}

void CDemoDlg::PumpFrame()
{
    // Events are dispatched straight to their widgets, so Escape keeps no dialog
    // meaning while a demo runs; the quit condition just ends this frame's pumping.
    PumpMessages();

    // Taken once per pumping, so the demo, the recorder and the shortcuts below all work from the
    // same key states.
    CKeyboard::GetState(m_keys);

    // True from the frame Escape is first seen down until it is seen up again, so one
    // press toggles maneuver mode once.
    static bool s_escapeLatch = false;
    if (m_keys[kEscapeKey]) {
        if (!s_escapeLatch) {
            s_escapeLatch = true;
            m_bManeuver = !m_bManeuver;
            if (m_bManeuver) {
                m_txtManeuver.SetWindowText("MANEUVER ON");
                // The reference starts at the present cursor position and the delta at zero, so
                // switching the mode on does not turn an old cursor distance into a sudden
                // movement.
                m_ptCursorRef = GetCursorPosition();
                m_ptCursorDelta = CPoint();
            } else {
                m_txtManeuver.SetWindowText("MANEUVER OFF");
            }
        }
    } else {
        s_escapeLatch = false;
    }

    if (m_bManeuver) {
        const CPoint cursor = GetCursorPosition();
        // The delta is measured from the reference, not from the previous frame: reference (400,
        // 300) and cursor (412, 295) give (12, -5). It keeps growing until the reference is moved.
        m_ptCursorDelta.x = cursor.x - m_ptCursorRef.x;
        m_ptCursorDelta.y = cursor.y - m_ptCursorRef.y;
    }

    // Recorded after the maneuver toggle and delta, so the frame holds the values the demo will
    // read, and before F9 is handled, so the frame in which F9 ends a recording is still part of
    // it.
    if (m_recorder.IsRecording())
        m_recorder.RecordFrame(RecordedFrame());
    // Cleared only after the recorder has seen it, so one click does not appear in two recorded
    // frames.
    m_bClickedThisPump = false;
    // One press of F9 starts or ends a recording once.
    if (m_keys[CInputRecorder::kRecordKey]) {
        if (!m_bRecordKeyLatch) {
            m_bRecordKeyLatch = true;
            ToggleRecording();
        }
    } else {
        m_bRecordKeyLatch = false;
    }

    // F12 keeps the next frame shown; it is written at the pumping after it.
    CGlView* view = GetView();
    // Saving comes before the key test: a frame asked for below has yet to be drawn and is
    // collected by a later pumping.
    if (view)
        SaveCapture(*view);
    if (m_keys[CInputRecorder::kCaptureKey]) {
        if (!m_bCaptureKeyLatch && view)
            view->CaptureNextFrame();
        // Set even when there is no view, so a key held until a view appears does not count as a
        // new press.
        m_bCaptureKeyLatch = true;
    } else {
        m_bCaptureKeyLatch = false;
    }

    if (view && m_bMapFilesOpen)
        TakeMapFileInput(*view);

    // Written last, so the trace shows the state after this pumping's toggles.
    if (m_bTracePending) {
        m_bTracePending = false;
        WriteTrace();
    }
}

void CDemoDlg::TakeMapFileInput(CGlView& view)
{
    const bool control = m_keys[kControlKey] != 0;
    const bool open = control && m_keys[kOpenKey];
    const bool paste = control && m_keys[kPasteKey];
    // The latches follow the whole combination: holding O and then pressing Ctrl counts as a
    // press, and releasing either key allows the next one.
    const bool openPressed = open && !m_bOpenKeyLatch;
    const bool pastePressed = paste && !m_bPasteKeyLatch;
    m_bOpenKeyLatch = open;
    m_bPasteKeyLatch = paste;
    // A pasted file comes back through TakeDroppedFile below, in this pumping or a later one, just
    // as a dropped file does.
    if (pastePressed)
        view.PasteClipboard();
    std::string path;
    if (openPressed && CFileChooser::ChooseFile("Open a map file", ".", "*.txt", path))
        m_mapFileRequest.Set(path);
    if (view.TakeDroppedFile(path))
        m_mapFileRequest.Set(path);
}

void CDemoDlg::SaveCapture(CGlView& view)
{
    // Called at every pumping with a view; it returns here unless a requested frame has been kept.
    if (!view.TakeCapture(m_capturePixels))
        return;
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    struct stat status;
    // The variable counts only if it names an existing directory by absolute path. Unset, empty,
    // relative or pointing at a plain file, it gives way to the capture folder.
    const bool usable = pictures && pictures[0] == '/' && stat(pictures, &status) == 0 && S_ISDIR(status.st_mode);
    const std::string folder = usable ? std::string(pictures) : m_captureFolder;
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    // A second capture within the same second gets a number of its own.
    std::string path;
    // The empty path forces the first pass, which tries the name without a number; while the name
    // is taken, the next passes try -2, -3 and so on. The bound ends the search at -999.
    for (int n = 1; path.empty() || (stat(path.c_str(), &status) == 0 && n < 1000); ++n)
        path = folder + "/orvane-" + stamp + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".png";
    std::string error;
    if (CPngWriter::WriteFrame(path, view.GetWidth(), view.GetHeight(), m_capturePixels.data(), error))
        SetDebugText(("view saved to " + path).c_str());
    else
        SetDebugText(error.c_str());
}

CInputRecorder::Frame CDemoDlg::RecordedFrame()
{
    CInputRecorder::Frame frame;
    frame.keys = m_keys;
    frame.maneuver = m_bManeuver;
    frame.cursorDx = m_ptCursorDelta.x;
    frame.cursorDy = m_ptCursorDelta.y;
    const CRect view = m_wndView.GetWindowRect();
    // A click counts only inside the view: with a width of 640, x may be 0 to 639. The pixel is
    // copied below in either case, so it has meaning only when this flag is set.
    frame.clicked = m_bClickedThisPump && m_ptClickPixel.x >= 0 && m_ptClickPixel.y >= 0 &&
                    m_ptClickPixel.x < view.right - view.left && m_ptClickPixel.y < view.bottom - view.top;
    frame.clickX = m_ptClickPixel.x;
    frame.clickY = m_ptClickPixel.y;
    // The radio groups as the demo's next UpdateData reads them, leaving its values alone.
    const int saved[] = {m_nDecalType, m_nColor, m_nClickMode, m_nMap};
    CDialog::UpdateData(true);
    // The order is the layout of the recorded controls: four radio values, then the three check
    // boxes as 0 or 1. The copy below needs at least kControlCount entries here.
    const int read[] = {m_nDecalType, m_nColor, m_nClickMode, m_nMap,
                        IsLight1Checked() ? 1 : 0, IsLight2Checked() ? 1 : 0, IsFrustumChecked() ? 1 : 0};
    for (int i = 0; i < CInputRecording::kControlCount; ++i)
        frame.controls.values[i] = read[i];
    m_nDecalType = saved[0];
    m_nColor = saved[1];
    m_nClickMode = saved[2];
    m_nMap = saved[3];
    frame.now = GetMilliseconds();
    return frame;
}

void CDemoDlg::OnStop()
{
    // Only raises the flag; the demo's loop further up the stack ends after this handler has
    // returned.
    SetStopped(true);
    m_btnStop.EnableWindow(false);
}

void CDemoDlg::OnTraceRequest()
{
    if (m_bStopped)
        WriteTrace();
    else
        m_bTracePending = true;
}

void CDemoDlg::WriteTrace() const
{
    CStateTrace::Print("trace begin");
    WriteControlStates();
    CStateTrace::Print("state stopped=%d maneuver=%d decal=%d color=%d click=%d map=%d viewclicked=%d delta=%d,%d",
                       m_bStopped ? 1 : 0, m_bManeuver ? 1 : 0, m_nDecalType, m_nColor, m_nClickMode, m_nMap,
                       m_bViewClicked ? 1 : 0, m_ptCursorDelta.x, m_ptCursorDelta.y);
    // Eight characters cover the longest entry, " 255=255". The extra eight hold "keys" and the
    // terminating zero, so the line fits even with every key set.
    char line[CKeyboard::kKeyCount * 8 + 8] = "keys";
    int length = 4;
    for (int code = 0; code < CKeyboard::kKeyCount; ++code)
        if (m_keys[code])
            length += std::snprintf(line + length, sizeof(line) - length, " %d=%d", code, m_keys[code]);
    CStateTrace::Print("%s", line);
    CStateTrace::Print("trace end");
}
