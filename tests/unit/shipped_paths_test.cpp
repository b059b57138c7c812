#include <gtest/gtest.h>

#include <string>

#include "app/DemoCatalog.h"
#include "demo/InputRecording.h"

namespace {

// The recorded paths `make bench` replays: one per demo, the portal demo on Map 2 and on
// the ring map, all at the dialog's view size.
TEST(ShippedPaths, EveryDemoHasAPathThatReads)
{
    struct Case {
        const char* file;
        const char* demo;
        int map;   // the map choice the path starts with
    };
    const Case cases[] = {
        {"test-gl.txt", "test-gl", 0},           {"spin-cube.txt", "spin-cube", 0},
        {"rolling-ball.txt", "rolling-ball", 0}, {"click-screen.txt", "click-screen", 0},
        {"decals.txt", "decals", 0},             {"portal-map-2.txt", "portal-map", 1},
        {"portal-map-3.txt", "portal-map", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CInputRecording recording;
        std::string error;
        ASSERT_TRUE(recording.Read(std::string(ORVANE_PATHS_DIR) + "/" + c.file, error)) << error;
        EXPECT_EQ(recording.demo, c.demo);
        EXPECT_GE(CDemoCatalog::Find(recording.demo.c_str()), 0);
        EXPECT_EQ(recording.start.values[3], c.map);
        EXPECT_EQ(recording.width, 622);
        EXPECT_EQ(recording.height, 427);
        EXPECT_GE(recording.frames, 300);
    }
}

}  // namespace
