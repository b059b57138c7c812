#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/DemoModels.h"
#include "demo/HeadlessHost.h"
#include "demo/InputRecording.h"
#include "web/CanvasSurface.h"
#include "web/WebControls.h"

class CDemo;
class CDemoRun;
class CTechniqueOverlay;

// The page's side of the dialog: the view canvas with the shader renderer, one host for
// the page's lifetime (a CHeadlessHost: its controls are the page's radio groups and
// check boxes, its texts the Info and Debug lines), the demo that runs and one frame of it
// per animation frame (Frame, called by the browser; nothing here loops). Interactive
// runs take the clock from the browser; a test run (StartTest) steps it 20 ms a frame and
// runs a fixed number of frames, as the offscreen --render run does.
class CWebPage {
public:
    static constexpr int kMapCount = 5;   // "Map 1" to "Map 5"

    CWebPage();
    CWebPage(const CWebPage&) = delete;
    CWebPage& operator=(const CWebPage&) = delete;
    ~CWebPage();

    // The WebGL 2 context on the canvas (at its present size) and the renderer; false
    // when the browser gives no WebGL 2 context (the demos then cannot run).
    bool Initialize(const char* canvas);
    bool HasContext() const { return m_surface && m_surface->HasContext(); }

    // --- the controls, by their dialog ids ---
    // A push button or a radio button pressed: a demo button starts its demo (nothing
    // while a demo runs), "Stop" stops it, a radio button becomes the checked one of its
    // group (a map button counts as a map click).
    void Command(int id);
    void SetChecked(int id, bool checked);
    // 1 or 0 for the controls the demos read (radio groups and check boxes); -1 for the
    // others, whose state only the page keeps.
    int GetChecked(int id) const;
    // "Stop" and "Test GL" as the demos enable them; every other control is enabled.
    bool IsEnabled(int id) const;
    // The Info, Debug and greeting lines and the maneuver line; null for other ids.
    const char* GetText(int id) const;
    // The messages "Button1" and "Button4" show, one message box each, handed over once
    // in order into text; false when none waits.
    bool TakeMessage(std::string& text);

    // --- keyboard and mouse ---
    // A key by virtual-key code, held or not; every key released (the page lost focus).
    void SetKey(int code, bool down);
    void ReleaseKeys();
    // A click into the view at a pixel from its top left.
    void ClickView(int x, int y);
    // Maneuver mode on or off (the dialog's Escape; the page holds the pointer while it is
    // on), and the pointer's movement while it is on.
    void SetManeuver(bool on);
    bool IsManeuver() const { return m_host.IsManeuver(); }
    void MoveCursor(int dx, int dy);

    // Opens a map file (a path in the page's file system) in "Portal Map": handed to the
    // portal demo when it runs, else the demo starts with it, as --demo portal-map
    // --map-file does. False (nothing done) while another demo runs.
    bool OpenMapFile(const std::string& path);

    // Starts the demo of that command-line name with "Map N" checked first for map 1 to
    // 5, as `orvane --demo NAME --map N` does; false for an unknown name or while a demo
    // runs.
    bool StartNamedDemo(const char* name, int map);

    // One animation frame: with an interactive run the clock is set to nowMs first; one
    // frame of the demo that runs (in a test run waited for until drawn), and the end of a
    // run that was stopped.
    void Frame(double nowMs);
    bool IsRunning() const;
    // The command-line name of the demo that runs; "" when none.
    const char* RunningDemo() const;

    // --- test runs ---
    // Prepares the run `orvane --render demo --renderer shader [--map map] [--replay
    // replay] [--overlay] --frames frames --size WxH` makes: the canvas resized (the
    // recording's size with a replay), the context created, the demo started, the
    // technique overlay on from the first frame with overlay. "" when it runs, else what
    // failed.
    std::string StartTest(const char* canvas, const char* demo, int frames, int map, const char* replay,
                          bool overlay, int width, int height);
    // True once the test run's frames are drawn (the frame is then read back).
    bool IsTestDone() const { return m_testDone; }
    // "" when the test run showed what it was asked to, else what failed (a map file with
    // a fault, a replay that ends in another state than recorded).
    const std::string& GetTestError() const { return m_testError; }
    // The test run's last frame, RGBA, top row first; width * height * 4 bytes.
    const uint8_t* GetPixels() const { return m_pixels.data(); }
    int GetWidth() const;
    int GetHeight() const;

private:
    // Defines the texture table's standard textures once; true.
    static bool DefineTextures();
    // Starts the catalog's demo number index; false when one runs or there is no context.
    bool StartDemo(int index);
    void EndRun();
    void FinishTest();

    // The standard textures are defined before the models, which take theirs from the table.
    bool m_texturesDefined;
    CDemoModelSet m_models;
    std::unique_ptr<CCanvasSurface> m_surface;
    CHeadlessHost m_host;
    CWebControls m_controls;
    std::unique_ptr<CTechniqueOverlay> m_overlay;
    std::unique_ptr<CDemo> m_demo;
    std::unique_ptr<CDemoRun> m_run;
    int m_demoIndex = -1;
    std::string m_maneuverText;
    std::vector<std::string> m_messages;   // waiting to be shown, in order
    // Test runs.
    bool m_testing = false;
    bool m_testDone = false;
    std::string m_testError;
    CInputRecording m_recording;
    bool m_replay = false;
    std::vector<uint8_t> m_pixels;
};
