/*
 * Runs a demo for a set number of frames, or replays a recording, and keeps the last picture for
 * the page. StartTest checks the demo, map, size and length or recording before it touches the
 * canvas, then creates the context and starts the demo. Frame steps the run and calls FinishTest
 * when it stops, which judges the result and reads the picture before the run is released.
 */
#include "web/WebPage.h"

#include <emscripten/html5.h>

#include "app/DemoCatalog.h"
#include "demo/Demo.h"
#include "demo/DemoRun.h"
#include "demo/TechniqueOverlay.h"
#include "render/ShaderGl.h"

namespace {

constexpr uint32_t kTestFrameTime = 20;   // ms a frame, as the offscreen runs step it
constexpr int kMaxViewSide = 4096;

}  // namespace

std::string CWebPage::StartTest(const char* canvas, const char* demo, int frames, int map, const char* replay,
                                bool overlay, int width, int height)
{
    if (IsRunning() || m_testing)
        return "a run is already going";
    // After the next check, -1 can only mean that no demo was named, which is accepted only with a
    // replay.
    int index = demo && demo[0] ? CDemoCatalog::Find(demo) : -1;
    if (demo && demo[0] && index < 0)
        return std::string("unknown demo ") + demo + " (one of " + CDemoCatalog::NameList() + ")";
    if (map < 0 || map > CWebPage::kMapCount)
        return "map " + std::to_string(map) + " is not one of 1 to 5";
    m_replay = replay && replay[0];
    if (m_replay) {
        // As --replay: the recording's demo, controls, size, frames and clock steps.
        std::string error;
        if (!m_recording.Read(replay, error))
            return error;
        const int recorded = CDemoCatalog::Find(m_recording.demo.c_str());
        if (recorded < 0)
            return std::string(replay) + ": line 2: unknown demo " + m_recording.demo;
        if (index >= 0 && index != recorded)
            return std::string(replay) + ": line 2: recorded with " + m_recording.demo + ", not with " + demo;
        // The recorded map counts from 0: a stored 2 matches Map 3 and is refused for Map 1. Map 0
        // asks for none and matches any recording.
        if (map > 0 && map != m_recording.start.values[3] + 1)
            return std::string(replay) + ": line 4: recorded with another map checked than Map " +
                   std::to_string(map);
        index = recorded;
        width = m_recording.width;
        height = m_recording.height;
    } else if (index < 0) {
        return "no demo given";
    } else if (frames < 1 || frames > CInputRecording::kMaxFrames) {
        return "frames must be 1 to " + std::to_string(CInputRecording::kMaxFrames);
    }
    // Checked after both branches, so a recording's size has to keep the same limits.
    if (width < 1 || height < 1 || width > kMaxViewSide || height > kMaxViewSide)
        return "size " + std::to_string(width) + "x" + std::to_string(height) + " is not from 1x1 to 4096x4096";
    // The size is set before Initialize, which creates the context on the canvas as it then is.
    emscripten_set_canvas_element_size(canvas, width, height);
    if (!Initialize(canvas))
        return "no WebGL 2 context";
    m_testing = true;
    m_testDone = false;
    m_testError.clear();
    m_host.SetTime(1000);
    m_host.SetFrameTime(kTestFrameTime);
    if (map > 0)
        m_host.GetControls().map = map - 1;
    if (m_replay)
        m_host.Play(m_recording);
    else
        m_host.StopAfterFrames(frames);
    if (!StartDemo(index))
        return "the demo did not start";
    // The overlay object outlives single runs, so it is set either way and an earlier run's
    // setting does not carry over.
    m_overlay->SetOn(overlay);
    return std::string();
}

void CWebPage::FinishTest()
{
    m_testing = false;
    m_testDone = true;
    // EndRun below calls End on this run again, so End has to bear being repeated.
    m_run->End();
    // A demo's fault takes precedence over a differing end state, and a recording without a state
    // is not compared.
    if (!m_demo->GetFault().empty())
        m_testError = m_demo->GetFault();
    else if (m_replay && !m_recording.state.empty() && m_demo->DescribeState() != m_recording.state)
        m_testError = "the replay ends in another state than the one recorded: " + m_demo->DescribeState();
    // The frame as glReadPixels gives it (bottom row first), turned top row first.
    const int width = GetWidth();
    const int height = GetHeight();
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> drawn(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
    m_pixels.resize(drawn.size());
    // With a height of 3, row 0 of the result comes from drawn row 2, and row 2 from drawn row 0.
    for (int y = 0; y < height; ++y)
        std::copy(drawn.begin() + static_cast<long>(row * static_cast<size_t>(height - 1 - y)),
                  drawn.begin() + static_cast<long>(row * static_cast<size_t>(height - y)),
                  m_pixels.begin() + static_cast<long>(row * static_cast<size_t>(y)));
    EndRun();
}
