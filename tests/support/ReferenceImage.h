#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// 24-bit BMP images of the colour buffer and their comparison with the references under
// tests/fixtures/reference/. With ORVANE_UPDATE_REFERENCES=1 in the environment the
// comparison writes the reference instead and succeeds.
class CReferenceImage {
public:
    // A pixel counts as different when a channel differs by more than this...
    static constexpr int kMaxChannelDifference = 8;
    // ...and the image differs when more than this fraction of its pixels do.
    static constexpr double kMaxDifferentFraction = 0.005;
    static constexpr int kMaxSize = 4096;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // bottom row first, 3 bytes a pixel

    // The current GL colour buffer of the given size.
    static CReferenceImage FromFramebuffer(int width, int height);
    // False (image unchanged) for a missing or malformed file.
    bool Read(const std::string& path);
    bool Write(const std::string& path) const;

    // Compares the colour buffer with reference <name>.bmp; on a failure writes the
    // actual image as <name>.actual.bmp into the build's bin directory.
    static ::testing::AssertionResult MatchesReference(const std::string& name, int width, int height);
};
