// The technique overlay and the key help on the screen: F2 (F1) pressed on the real
// keyboard shows it over the running demo's view and a second press hides it again.
#include <cstdint>

#include <gtest/gtest.h>

#include "Deadline.h"
#include "GuiTest.h"
#include "ScreenPatch.h"
#include "XInput.h"

namespace {

constexpr int kView = 1017;
constexpr int kSpinCube = 1022;
// The overlays' text colour; their first lines sit in the view's top-left corner.
constexpr uint32_t kTextYellow = 0xFFFF00;
constexpr int kTextWidth = 160;
constexpr int kTextHeight = 24;
// Glyph pixels of the frame line's first word alone exceed this.
constexpr int kSomeText = 40;

int CountText(const CScreenPatch& patch)
{
    return patch.CountIf([](uint32_t pixel) { return pixel == kTextYellow; });
}

// Holds key down until the corner shows the wanted state, then lets it go.
bool PressUntil(CXServer& server, const CTraceSnapshot::CControl& view, const char* key, bool shown)
{
    if (!CXInput::KeyDown(key))
        return false;
    CScreenPatch corner;
    const bool seen = CDeadline::WaitFor([&] {
        if (!corner.Capture(server, view.x, view.y, kTextWidth, kTextHeight))
            return false;
        return shown ? CountText(corner) > kSomeText : CountText(corner) == 0;
    });
    return CXInput::KeyUp(key) && seen;
}

}  // namespace

TEST_F(CGuiTest, F1AndF2ShowTheirOverlaysOverTheRunningDemoAndASecondPressHidesThem)
{
    const CTraceSnapshot running = StartDemo(kSpinCube);
    const CTraceSnapshot::CControl& view = *running.Find(kView);
    CXServer& server = m_session.Server();

    // Off when the demo starts: the corner holds only the grey background.
    CScreenPatch corner;
    ASSERT_TRUE(corner.Capture(server, view.x, view.y, kTextWidth, kTextHeight));
    EXPECT_EQ(CountText(corner), 0);

    for (const char* key : {"F1", "F2"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(PressUntil(server, view, key, true));
        // It stays on after the key is up.
        ASSERT_TRUE(corner.Capture(server, view.x, view.y, kTextWidth, kTextHeight));
        EXPECT_GT(CountText(corner), kSomeText);

        EXPECT_TRUE(PressUntil(server, view, key, false));
        ASSERT_TRUE(corner.Capture(server, view.x, view.y, kTextWidth, kTextHeight));
        EXPECT_EQ(CountText(corner), 0);
    }
}
