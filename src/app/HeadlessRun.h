#pragma once

#include <memory>
#include <string>

#include "app/DemoModels.h"
#include "demo/Demo.h"
#include "demo/HeadlessHost.h"

class CInputRecording;
class CRenderer;

// A run of one demo on the headless host, its clock stepped kFrameTime a frame, with the input the dialog starts with (the map given, or the map file) or a
// recording's. The renderer draws where its context is (offscreen or in a window).
struct CHeadlessRun {
    static constexpr unsigned kFrameTime = 20;   // milliseconds per frame

    CDemoModelSet models;
    CHeadlessHost host;
    std::unique_ptr<CDemo> demo;

    // map: "Map N" to check (0: the dialog's first); recording: null or one that outlives the run.
    CHeadlessRun(CRenderer& renderer, int demoIndex, int map, const std::string& mapFile,
             const CInputRecording* recording);

    // A demo that could not show what it was asked to (its map file is missing or has a
    // fault, already told on standard error) fails the run: nothing is written.
    bool Failed() const { return !demo->GetFault().empty(); }
};
