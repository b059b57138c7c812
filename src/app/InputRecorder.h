#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "demo/InputRecording.h"

class CReplacedFile;

// Records a running demo's input into a CInputRecording file (F9 in the dialog): each
// frame's changes of keys, maneuver mode, cursor delta, clicks and controls, and the
// clock's steps. While it records, the demo's clock is the one sampled at each pumping
// (Clock), as a replay's is, so that the replay sees the same times. The file is written
// beside its final name and renamed into place at Finish.
class CInputRecorder {
public:
    // What one frame's pumping saw.
    struct Frame {
        const uint8_t* keys = nullptr;   // 256 snapshot bytes
        bool maneuver = false;
        int cursorDx = 0;
        int cursorDy = 0;
        bool clicked = false;            // a click into the view during the pumping
        int clickX = 0;                  // its view pixel, from the top left
        int clickY = 0;
        CInputRecording::Controls controls;
        uint32_t now = 0;                // milliseconds
    };
    static constexpr int kRecordKey = 120;   // F9: starts and stops a recording; not recorded
    static constexpr int kCaptureKey = 123;  // F12: not recorded either

    CInputRecorder();
    ~CInputRecorder();

    // $XDG_DATA_HOME/orvane/recordings (~/.local/share when it is unset or not absolute).
    static std::string Folder();

    // Opens a new recording of demo in Folder() (made when missing) named after the demo
    // and the time, starting from what the first frame will see (its click is ignored).
    // False with error when it cannot be written.
    bool Start(const std::string& demo, int width, int height, const Frame& initial, std::string& error);
    bool IsRecording() const { return m_file != nullptr; }
    // The clock the demo reads while recording: the time sampled at the last pumping.
    uint32_t Clock() const { return m_clock; }
    // The end of a frame's pumping.
    void RecordFrame(const Frame& frame);
    // Ends the file with the frames recorded and the demo's state and puts it in place.
    // False with error when it could not be written; the recorder is idle again either way.
    bool Finish(const std::string& state, std::string& error);
    // The file's name once it is in place (and, while recording, the one it will get).
    const std::string& Path() const { return m_path; }

private:
    // Writes what changed since the last frame (and the clock's step, from frame 0 on).
    void WriteChanges(const Frame& frame);

    std::unique_ptr<CReplacedFile> m_file;
    std::string m_path;
    int m_frame = 0;                 // pumpings recorded
    uint32_t m_clock = 0;
    int m_step = -1;                 // the clock step last written; -1: none yet
    uint8_t m_keys[256] = {};
    bool m_maneuver = false;
    int m_cursorDx = 0;              // the cursor delta last written
    int m_cursorDy = 0;
    CInputRecording::Controls m_controls;
};
