#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "demo/DemoHost.h"
#include "demo/MapFileRequest.h"
#include "demo/DemoMeshes.h"
#include "demo/InputRecording.h"
#include "geometry/Mesh.h"

class CRenderer;

// A demo host without a window: a scripted millisecond clock, keys, clicks and control
// states, the four demo models it is handed, and a run that stops itself after a number of frames.
// Events are applied inside PumpFrame, where the dialog would dispatch them, so a demo
// sees them in its next frame exactly as it would on screen.
class CHeadlessHost : public CDemoHost {
public:
    // Control states as the dialog's controls would hold them; UpdateData copies the
    // radio selections into the values the demos read (which start at -1).
    struct Controls {
        int decalType = 0;
        int color = 0;
        int clickMode = 0;
        int map = 0;
        bool light1 = true;
        bool light2 = true;
        bool frustum = false;
    };

    // Told of a run's frames, for measurements: when the demo loop starts (after the
    // demo's Start) and at the start of every PumpFrame, before its events apply.
    class Listener {
    public:
        virtual ~Listener() {}
        virtual void LoopStarted(CHeadlessHost& host) = 0;
        virtual void FrameDrawn(CHeadlessHost& host) = 0;
    };

    // meshes must stay while the host lives.
    CHeadlessHost(CRenderer* renderer, const CDemoMeshes& meshes);

    // --- scripting ---
    // The run stops (as if "Stop" were pressed) after this many PumpFrame calls.
    void StopAfterFrames(int frames) { m_stopAfter = frames; }
    // Milliseconds the clock advances at every PumpFrame (default 20).
    void SetFrameTime(uint32_t ms) { m_frameTime = ms; }
    void SetTime(uint32_t ms) { m_time = ms; }
    // Null: none (the default). Not owned.
    void SetListener(Listener* listener) { m_listener = listener; }
    // Plays a recorded run's input: its start controls now, each event at the pumping of
    // its frame, and a stop after its frames. Not owned; it must outlive the run.
    void Play(const CInputRecording& recording);
    // Runs during PumpFrame number `frame` (0 = the pumping after the first frame).
    void At(int frame, std::function<void(CHeadlessHost&)> action);
    // A click at a view pixel, turned into a ray with the renderer's current matrices,
    // as the view's click command does.
    void ClickAt(int x, int y);
    void SetKey(int code, bool down) { m_keys[code & 0xFF] = down ? 0x80 : 0; }
    void SetManeuver(bool on) { m_maneuver = on; }
    void SetCursorDelta(int dx, int dy)
    {
        m_cursorDx = dx;
        m_cursorDy = dy;
    }
    Controls& GetControls() { return m_controls; }
    const Controls& GetControls() const { return m_controls; }
    // A click on map radio button choice (0..4), as the dialog counts it.
    void ClickMap(int choice)
    {
        m_controls.map = choice;
        ++m_mapClicks;
    }
    // Asks the demo to open a map file, as --map-file, Ctrl+O or a drop does.
    void RequestMapFile(const std::string& path) { m_mapFileRequest.Set(path); }

    // --- inspection ---
    int GetFramesPumped() const { return m_framesPumped; }
    const std::string& GetInfoText() const { return m_info; }
    const std::string& GetDebugText() const { return m_debug; }
    const std::string& GetGreetingText() const { return m_greeting; }
    bool IsStopButtonEnabled() const { return m_stopEnabled; }
    bool IsTestGlButtonEnabled() const { return m_testGlEnabled; }
    int GetCursorReferenceX() const { return m_cursorRefX; }
    int GetCursorReferenceY() const { return m_cursorRefY; }

    // --- CDemoHost ---
    bool IsStopped() const override { return m_stopped; }
    void SetStopped(bool stopped) override;
    void PumpFrame() override;
    uint32_t GetTime() override { return m_time; }
    CRenderer* GetRenderer() override { return m_renderer; }
    const uint8_t* GetKeys() const override { return m_keys; }
    bool IsManeuver() const override { return m_maneuver; }
    void GetCursorDelta(int& dx, int& dy) const override;
    void AdvanceCursorReference() override;
    bool IsViewClicked() const override { return m_viewClicked; }
    const CVector& GetClickEye() const override { return m_clickEye; }
    const CVector& GetClickDirection() const override { return m_clickDirection; }
    void ClearViewClick() override { m_viewClicked = false; }
    void SetViewClick(const CVector& eye, const CVector& direction);
    void UpdateData() override;
    int GetDecalType() const override { return m_decalType; }
    int GetColorChoice() const override { return m_color; }
    int GetClickMode() const override { return m_clickMode; }
    int GetMapChoice() const override { return m_map; }
    void SetMapChoice(int choice) override { m_controls.map = choice; }
    int GetMapClicks() const override { return m_mapClicks; }
    bool TakeMapFileRequest(std::string& path) override { return m_mapFileRequest.Take(path); }
    bool IsLight1Checked() const override { return m_controls.light1; }
    bool IsLight2Checked() const override { return m_controls.light2; }
    bool IsFrustumChecked() const override { return m_controls.frustum; }
    void SetInfoText(const char* text) override { m_info = text; }
    void SetDebugText(const char* text) override { m_debug = text; }
    void SetGreetingText(const char* text) override { m_greeting = text; }
    void EnableStopButton(bool enable) override { m_stopEnabled = enable; }
    void EnableTestGlButton(bool enable) override { m_testGlEnabled = enable; }
    const CMesh& GetCubeMesh() const override { return *m_meshes.cube; }
    const CMesh& GetBallMesh() const override { return *m_meshes.ball; }
    const CMesh& GetRoomMesh() const override { return *m_meshes.room; }
    const CMesh& GetPyramidMesh() const override { return *m_meshes.pyramid; }

private:
    struct Event {
        int frame;
        std::function<void(CHeadlessHost&)> action;
    };

    void SetControls(const CInputRecording::Controls& controls);
    // Applies the recording's events of frame, from the first not applied yet.
    void ApplyRecordedEvents(int frame);

    CRenderer* m_renderer;
    CDemoMeshes m_meshes;
    std::vector<Event> m_events;
    Listener* m_listener = nullptr;
    const CInputRecording* m_recording = nullptr;
    size_t m_nextEvent = 0;   // the recording's first event not applied yet
    Controls m_controls;
    int m_decalType = -1;
    int m_color = -1;
    int m_clickMode = -1;
    int m_map = -1;
    int m_mapClicks = 0;
    CMapFileRequest m_mapFileRequest;
    bool m_stopped = true;
    int m_stopAfter = 1;
    int m_framesPumped = 0;
    uint32_t m_time = 1000;
    uint32_t m_frameTime = 20;
    uint8_t m_keys[256] = {};
    bool m_maneuver = false;
    int m_cursorDx = 0;
    int m_cursorDy = 0;
    int m_cursorRefX = 0;
    int m_cursorRefY = 0;
    bool m_viewClicked = false;
    CVector m_clickEye{0.0f, 0.0f, 0.0f};
    CVector m_clickDirection{0.0f, 0.0f, 1.0f};
    std::string m_info;
    std::string m_debug;
    std::string m_greeting;
    bool m_stopEnabled = false;
    bool m_testGlEnabled = true;
};
