// The technique overlay on the screen: F2 pressed on the real keyboard shows it over the
// running demo's view and a second press hides it again.
#include <cstdint>

#include <gtest/gtest.h>

#include "Deadline.h"
#include "GuiTest.h"
#include "ScreenPatch.h"
#include "XInput.h"

namespace {

constexpr int kView = 1017;
constexpr int kSpinCube = 1022;
// The overlay's text colour; the first lines sit in the view's top-left corner.
constexpr uint32_t kTextYellow = 0xFFFF00;
constexpr int kTextWidth = 160;
constexpr int kTextHeight = 24;
// Glyph pixels of the frame line's first word alone exceed this.
constexpr int kSomeText = 40;

int CountText(const CScreenPatch& patch)
{
    return patch.CountIf([](uint32_t pixel) { return pixel == kTextYellow; });
}

// Holds F2 down until the corner shows the wanted state, then lets it go.
bool PressF2Until(CXServer& server, const CTraceSnapshot::CControl& view, bool shown)
{
    if (!CXInput::KeyDown("F2"))
        return false;
    CScreenPatch corner;
    const bool seen = CDeadline::WaitFor([&] {
        if (!corner.Capture(server, view.x, view.y, kTextWidth, kTextHeight))
            return false;
        return shown ? CountText(corner) > kSomeText : CountText(corner) == 0;
    });
    return CXInput::KeyUp("F2") && seen;
}

}  // namespace

TEST_F(CGuiTest, F2ShowsTheOverlayOverTheRunningDemoAndASecondPressHidesIt)
{
    const CTraceSnapshot running = StartDemo(kSpinCube);
    const CTraceSnapshot::CControl& view = *running.Find(kView);
    CXServer& server = m_session.Server();

    // Off when the demo starts: the corner holds only the grey background.
    CScreenPatch corner;
    ASSERT_TRUE(corner.Capture(server, view.x, view.y, kTextWidth, kTextHeight));
    EXPECT_EQ(CountText(corner), 0);

    EXPECT_TRUE(PressF2Until(server, view, true));
    // It stays on after the key is up.
    ASSERT_TRUE(corner.Capture(server, view.x, view.y, kTextWidth, kTextHeight));
    EXPECT_GT(CountText(corner), kSomeText);

    EXPECT_TRUE(PressF2Until(server, view, false));
    ASSERT_TRUE(corner.Capture(server, view.x, view.y, kTextWidth, kTextHeight));
    EXPECT_EQ(CountText(corner), 0);
}
