#pragma once

#include "render/RendererKind.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/InputRecorder.h"
#include "demo/DemoHost.h"
#include "demo/MapFileRequest.h"
#include "geometry/Mesh.h"
#include "math/Vector.h"
#include "platform/Button.h"
#include "platform/Dialog.h"
#include "platform/MessageMap.h"
#include "platform/Point.h"
#include "platform/Static.h"

class CDemo;
class CGlView;
class Fl_RGB_Image;

// The main dialog (resource 102): the OpenGL view, the demo buttons, the radio groups
// and check boxes. It owns what the demos share (controls and radio values, keyboard
// snapshot, maneuver mode and cursor delta, the pending view click, the demo models)
// and hosts one demo at a time, run nested in the button handler that started it.
class CDemoDlg : public CDialog, public CDemoHost {
public:
    CDemoDlg();
    ~CDemoDlg() override;

    // Command line: the demo button pressed once the dialog handles events (0: none),
    // the "Portal Maps" radio button checked at start instead of "Map 1" (-1: none),
    // the renderer of the view, and a map file (--map-file) that waits for the portal
    // demo to take it.
    void SetStartup(int commandId, int mapIndex, ERendererKind renderer, const std::string& mapFile)
    {
        m_nStartCommand = commandId;
        m_nStartMap = mapIndex;
        m_renderer = renderer;
        m_mapFileRequest.Set(mapFile);
    }
    void SetCaptureFolder(const std::string& folder) { m_captureFolder = folder; }

    // CDemoHost on the dialog's members and controls.
    bool IsStopped() const override { return m_bStopped; }
    void SetStopped(bool stopped) override;
    // Handles the pending events, takes the keyboard snapshot, toggles maneuver mode
    // once per Escape press and updates the cursor delta in maneuver mode.
    void PumpFrame() override;
    uint32_t GetTime() override;
    CRenderer* GetRenderer() override;
    const uint8_t* GetKeys() const override { return m_keys; }
    bool IsManeuver() const override { return m_bManeuver; }
    void GetCursorDelta(int& dx, int& dy) const override;
    void AdvanceCursorReference() override;
    bool IsViewClicked() const override { return m_bViewClicked; }
    const CVector& GetClickEye() const override { return m_vClickEye; }
    const CVector& GetClickDirection() const override { return m_vClickDirection; }
    void ClearViewClick() override { m_bViewClicked = false; }
    using CDialog::UpdateData;
    // Data exchange from the controls into the radio-group values.
    void UpdateData() override;
    int GetDecalType() const override { return m_nDecalType; }
    int GetColorChoice() const override { return m_nColor; }
    int GetClickMode() const override { return m_nClickMode; }
    int GetMapChoice() const override { return m_nMap; }
    void SetMapChoice(int choice) override { SetRadioIndex(kFirstMapId, choice); }
    int GetMapClicks() const override { return m_nMapClicks; }
    bool TakeMapFileRequest(std::string& path) override { return m_mapFileRequest.Take(path); }
    bool IsLight1Checked() const override { return m_chkLight1.GetCheck() != 0; }
    bool IsLight2Checked() const override { return m_chkLight2.GetCheck() != 0; }
    bool IsFrustumChecked() const override { return m_chkFrustum.GetCheck() != 0; }
    void SetInfoText(const char* text) override { m_txtInfo.SetWindowText(text); }
    void SetDebugText(const char* text) override { m_txtDebug.SetWindowText(text); }
    void SetGreetingText(const char* text) override { m_txtGreeting.SetWindowText(text); }
    void EnableStopButton(bool enable) override { m_btnStop.EnableWindow(enable); }
    void EnableTestGlButton(bool enable) override { m_btnGL.EnableWindow(enable); }
    const CMesh& GetCubeMesh() const override { return m_meshCube; }
    const CMesh& GetBallMesh() const override { return m_meshBall; }
    const CMesh& GetRoomMesh() const override { return m_meshRoom; }
    const CMesh& GetPyramidMesh() const override { return m_meshPyramid; }

protected:
    void DoDataExchange(CDataExchange& dx) override;
    // Icons, run state, texture table, renderer on the view, models, keyboard
    // snapshot and the six initially checked buttons.
    bool OnInitDialog() override;
    bool OnCommand(int id) override;
    // Escape is swallowed: it never closes the dialog.
    bool PreTranslateKeyDown(int virtualKey) override;
    // Ignored while a demo runs; otherwise shuts the renderer down and closes.
    void OnClose() override;
    void OnTraceRequest() override;

private:
    // Command handlers, by control id in the message map.
    void OnButton1();
    void OnButton4();
    void OnStop();
    void OnViewClick();
    void RunTestGlDemo();
    void RunSpinCubeDemo();
    void RunRollingBallDemo();
    void RunClickScreenDemo();
    void RunDecalsDemo();
    void RunPortalDemo();

    // Control id to handler, in the order the handlers were added.
    static const CCommandEntry<CDemoDlg> s_messageMap[10];

    CGlView* GetView() const;
    void WriteTrace() const;
    // Runs the catalog's demo of this name in the shared loop; without an OpenGL context
    // no demo starts. F9 while it runs starts it again with its input recorded.
    void RunDemo(const char* name);
    // F9: a recording starts (the running demo starts afresh) or ends.
    void ToggleRecording();
    void StartRecording(const char* demo);
    void FinishRecording(const CDemo& demo);
    // F12: the frame the view kept (CGlView::CaptureNextFrame), if any, as a PNG in
    // XDG_PICTURES_DIR (or the capture folder); the Debug line says where.
    void SaveCapture(CGlView& view);
    // While the portal demo runs: Ctrl+O opens a file chooser, Ctrl+V pastes the clipboard
    // onto the view, and a file dropped or pasted there becomes the map file request.
    void TakeMapFileInput(CGlView& view);
    // What the demo sees of the input at the end of this pumping, for the recorder.
    CInputRecorder::Frame RecordedFrame();
    // Says once, on standard error and in a message box, that the demos cannot run.
    void ReportNoOpenGl();

    CButton m_btnMap1;
    CButton m_chkLight2;
    CButton m_chkLight1;
    CStatic m_txtManeuver;
    CButton m_chkFrustum;
    CButton m_btnPicture;
    CButton m_btnWhite;
    CButton m_btnDecal;
    CStatic m_txtDebug;
    CStatic m_txtInfo;
    CButton m_btnGL;
    CStatic m_txtGreeting;
    CButton m_btnStop;
    CStatic m_wndView;
    int m_nDecalType;
    int m_nColor;
    int m_nClickMode;
    int m_nMap;
    const Fl_RGB_Image* m_hIcon;
    bool m_bStopped = true;
    // An OpenGL context exists on the view (set by OnInitDialog).
    bool m_bOpenGl = false;
    bool m_bViewClicked = false;
    CVector m_vClickDirection;
    CVector m_vClickEye;
    CMesh m_meshCube;
    CMesh m_meshBall;
    CMesh m_meshRoom;
    CMesh m_meshPyramid;
    uint8_t m_keys[256];
    bool m_bManeuver = false;
    CPoint m_ptCursorRef;
    CPoint m_ptCursorDelta;
    // Test hook: a trace request that arrived while a demo runs is written at the end
    // of the frame's pumping, after the keyboard snapshot.
    bool m_bTracePending = false;
    int m_nStartCommand = 0;
    int m_nStartMap = -1;
    ERendererKind m_renderer = ERendererKind::kFixed;
    // Recording (F9): the running demo (null when none), its input being recorded, a
    // restart asked for to record from its start, and the view pixel of the click seen in
    // this pumping.
    CDemo* m_pRunningDemo = nullptr;
    CInputRecorder m_recorder;
    bool m_bRecordRequested = false;
    bool m_bRecordKeyLatch = false;
    bool m_bClickedThisPump = false;
    CPoint m_ptClickPixel;
    // Captures (F12): where they go without XDG_PICTURES_DIR, and the key's latch.
    std::string m_captureFolder;
    bool m_bCaptureKeyLatch = false;
    std::vector<uint8_t> m_capturePixels;
    // "Map 1" to "Map 5": their first control id, and the clicks on them.
    static constexpr int kFirstMapId = 1037;
    static constexpr int kLastMapId = 1041;
    int m_nMapClicks = 0;
    CMapFileRequest m_mapFileRequest;
    // The running demo opens map files (Ctrl+O, drop, paste), and the two keys' latches.
    bool m_bMapFilesOpen = false;
    bool m_bOpenKeyLatch = false;
    bool m_bPasteKeyLatch = false;
};
