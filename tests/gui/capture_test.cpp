// F12 writes the view as it is on the screen into a PNG.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "Deadline.h"
#include "OrvaneSession.h"
#include "PngImage.h"
#include "ScratchFolder.h"
#include "ScreenPatch.h"
#include "TraceSnapshot.h"
#include "XInput.h"

namespace {

constexpr int kView = 1017;
constexpr int kDebug = 1027;
const std::string kSavedLead = "view saved to ";

TEST(Capture, F12WritesAPngOfTheViewsPixels)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X server (DISPLAY unset)";
    CScratchFolder pictures;
    setenv("XDG_PICTURES_DIR", pictures.path.c_str(), 1);
    COrvaneSession session;
    // The decals demo stands still while no key moves its light.
    ASSERT_TRUE(session.Start({"--demo", "decals"}));
    CTraceSnapshot snapshot;
    ASSERT_TRUE(session.Trace(snapshot));
    ASSERT_EQ(snapshot.State("stopped"), "0");
    const CTraceSnapshot::CControl view = *snapshot.Find(kView);

    // A capture taken while the screen showed the same before the key and after the file
    // was written is of that picture; a moving ball makes the test try again.
    std::string debug;
    std::string path;
    CScreenPatch before;
    CScreenPatch after;
    int attempts = 0;
    const bool steady = CDeadline::WaitFor([&] {
        ++attempts;
        const std::string previous = debug;
        if (!before.Capture(session.Server(), view.x, view.y, view.width, view.height) ||
            !CXInput::KeyDown("F12") || !session.Trace(snapshot) || !CXInput::KeyUp("F12"))
            return false;
        const bool saved = CDeadline::WaitFor([&] {
            CTraceSnapshot traced;
            if (session.Trace(traced))
                debug = traced.Find(kDebug)->text;
            return debug != previous && debug.rfind(kSavedLead, 0) == 0;
        });
        return saved && after.Capture(session.Server(), view.x, view.y, view.width, view.height) &&
               after.CountDifferent(before, 0) == 0;
    });
    ASSERT_TRUE(steady) << debug << " after " << attempts << " attempts";
    path = debug.substr(kSavedLead.size());
    EXPECT_EQ(path.rfind(pictures.path + "/orvane-", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".png");

    CPngImage image;
    ASSERT_TRUE(image.Read(path));
    ASSERT_EQ(image.width, view.width);
    ASSERT_EQ(image.height, view.height);
    int different = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* rgb = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
            const uint32_t pixel = (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
            different += pixel != after.At(x, y);
        }
    EXPECT_EQ(different, 0);
    // Not a blank view: the lit, textured wall.
    EXPECT_GT(image.CountColors(), 100u);
}

}  // namespace
