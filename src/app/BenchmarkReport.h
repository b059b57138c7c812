#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/BenchmarkFormat.h"
#include "app/FrameStatistics.h"
#include "demo/FrameCounts.h"

// What a benchmark measured, written as a text table, CSV or JSON with the same numbers
// (docs/benchmark.md gives the fields). The text rounds them for reading; CSV and JSON
// carry every digit of the measured values.
struct CBenchmarkReport {
    // Where the frames were drawn.
    struct Setup {
        std::string program;      // "orvane 1.0.0"
        std::string gl;           // "offscreen" or "window"
        std::string pipeline;     // the renderer that drew: "fixed" or "shader"
        std::string vendor;       // the GL strings
        std::string renderer;
        std::string version;
        int width = 0;
        int height = 0;
        std::string threads;      // LP_NUM_THREADS; empty when not set
        int warmupFrames = 0;
        unsigned frameTime = 0;   // ms the clock is stepped each frame
    };

    // One demo (with its map) measured.
    struct Row {
        std::string demo;
        int map = 0;                  // "Map N" checked; 0 for demos that read no map
        double firstFrame = 0.0;      // ms, the run's first frame (not measured)
        CFrameStatistics times;       // of the measured frames
        int firstMeasured = 0;        // the number of the first measured frame (0: the run's first frame)
        std::vector<double> frameMs;  // every measured frame's time, in the order drawn
        // Means per measured frame of the counts, in CFrameCounts's order.
        double sectorsVisited = 0.0;
        double walks = 0.0;
        double mirrorPasses = 0.0;
        double lightPasses = 0.0;
        double framebufferBinds = 0.0;
        double drawCalls = 0.0;
    };

    Setup setup;
    std::vector<Row> rows;

    void Write(std::FILE* out, BenchmarkFormat format) const;
    // Every measured frame's time as CSV: a header line, then "demo,map,frame,ms" per
    // frame, run by run, every digit of the milliseconds.
    void WriteFrameTimes(std::FILE* out) const;
    // "portal-map 2" or "test-gl".
    static std::string RunName(const Row& row);

private:
    void WriteText(std::FILE* out) const;
    void WriteCsv(std::FILE* out) const;
    void WriteJson(std::FILE* out) const;
};
