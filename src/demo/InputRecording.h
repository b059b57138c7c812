#pragma once

#include <cstdio>
#include <string>
#include <vector>

// A demo run's input as a plain text file, replayable frame for frame: the demo, the
// view size, the controls at the start, then one line per change with the number of the
// frame whose pumping saw it (CHeadlessHost applies it there), the run's length and the
// state the demo ended in.
//
//   orvane recording 1
//   demo portal-map
//   view 622x427
//   controls 0 0 0 0 1 1 0       decal type, colour, click mode, map (-1: none), Light 1, Light 2, Test frustum
//   -1 key 16 1                  before the first frame: key 16 (Shift) is already down
//   0 time 16                    the clock advances 16 ms at every pumping from this frame on
//   12 key 87 1                  key 87 (W) down; 0 up
//   30 maneuver 1                maneuver mode on; 0 off
//   31 cursor 5 -3               the cursor's delta in maneuver mode
//   40 click 311 213             a click into the view at this pixel (from the top left)
//   50 controls 0 0 2 1 1 0 0    the controls from now on
//   400 end                      the run draws 400 frames
//   state camera ... ball ...    the demo's state after them (CDemo::DescribeState)
class CInputRecording {
public:
    enum class Kind { kTime, kKey, kManeuver, kCursor, kClick, kControls };
    static constexpr int kControlCount = 7;
    // The frame number of events that hold before the first frame is drawn (keys already
    // down, maneuver mode already on when the recording started); no clicks or steps.
    static constexpr int kBeforeFirstFrame = -1;
    static constexpr int kMaxFrames = 10000000;
    static constexpr int kMaxFrameTime = 60000;   // ms a frame may take
    static constexpr size_t kMaxFileBytes = 256u << 20;

    // The controls as the demos read them: the three radio groups, the map choice and
    // the three check boxes (0 or 1).
    struct Controls {
        int values[kControlCount] = {0, 0, 0, 0, 1, 1, 0};
        bool operator==(const Controls& other) const;
        bool operator!=(const Controls& other) const { return !(*this == other); }
    };

    struct Event {
        int frame = 0;
        Kind kind = Kind::kTime;
        int a = 0;          // time: ms; key: code; maneuver: on; cursor, click: x
        int b = 0;          // key: down; cursor, click: y
        Controls controls;  // kControls
        int line = 0;       // where it was read; 0 when made in memory
    };

    std::string demo;
    int width = 0;
    int height = 0;
    Controls start;
    std::vector<Event> events;   // by frame, in the order they apply
    int frames = 0;              // the "end" frame: frames the run draws
    std::string state;           // empty when the demo describes none
    int endLine = 0;             // the line of "end", once read

    // Reads the file (a regular file only, opened without blocking). False with "PATH:
    // line N: reason" (or "PATH: reason") in error on anything it does not take.
    bool Read(const std::string& path, std::string& error);
    // Reads the text; messages name path.
    bool Parse(const std::string& text, const std::string& path, std::string& error);

    // The lines that open and close a file: written by a recorder around its events.
    static void WriteHeader(std::FILE* out, const std::string& demo, int width, int height, const Controls& start);
    static void WriteEvent(std::FILE* out, const Event& event);
    static void WriteEnd(std::FILE* out, int frames, const std::string& state);
};
