#pragma once

class CCommandLine;
class CDemo;
class CInputRecording;

// The checks of a --replay recording: before the run, against what the command line asks
// for; after it, that the demo reached the state recorded. Each is false with the
// message ("orvane: FILE: line N: ...") on standard error.
class CReplayCheck {
public:
    // Reads line.replay into recording and checks it against demo (-1: any), --map and
    // --size; recordedDemo is the recording's demo.
    static bool Load(const CCommandLine& line, int demo, CInputRecording& recording, int& recordedDemo);
    static bool EndState(const CCommandLine& line, const CInputRecording& recording, const CDemo& demo);
};
