// Keys belong to the window that has the focus: keys typed into another program's window
// do not drive a running demo, and a key held when the focus goes counts as released.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "Deadline.h"
#include "GuiTest.h"
#include "XInput.h"

namespace {

constexpr int kPortalMap = 1042;
constexpr int kEscape = 27;
constexpr int kW = 87;
// Long enough for the running demo to pump many frames.
constexpr std::chrono::milliseconds kHold{400};

// The other program's window: beside the dialog, so that the pointer can rest on it.
constexpr int kOtherX = 900;
constexpr int kOtherY = 100;
constexpr int kOtherSize = 200;

class KeyboardFocusTest : public CGuiTest {
protected:
    // Opens the other window and waits until the focus is on it.
    Window TakeFocus()
    {
        const Window other = m_session.Server().OpenFocusWindow(kOtherX, kOtherY, kOtherSize, kOtherSize);
        EXPECT_NE(other, 0u);
        EXPECT_TRUE(CDeadline::WaitFor([&] { return m_session.Server().GetFocus() == other; }));
        CXInput::MoveTo(kOtherX + kOtherSize / 2, kOtherY + kOtherSize / 2);
        return other;
    }
};

TEST_F(KeyboardFocusTest, KeysTypedIntoAnotherWindowDoNotReachTheDemo)
{
    StartDemo(kPortalMap);
    const Window other = TakeFocus();
    ASSERT_TRUE(CXInput::KeyDown("Escape"));
    ASSERT_TRUE(CXInput::KeyDown("w"));
    std::this_thread::sleep_for(kHold);
    ASSERT_TRUE(CXInput::KeyUp("w"));
    ASSERT_TRUE(CXInput::KeyUp("Escape"));
    m_session.Server().CloseFocusWindow(other);

    CTraceSnapshot snapshot;
    ASSERT_TRUE(m_session.Trace(snapshot));
    EXPECT_EQ(snapshot.State("stopped"), "0");
    EXPECT_EQ(snapshot.State("maneuver"), "0");
    EXPECT_EQ(snapshot.Key(kEscape), 0);
    EXPECT_EQ(snapshot.Key(kW), 0);
}

TEST_F(KeyboardFocusTest, AKeyHeldWhenTheFocusGoesIsUp)
{
    StartDemo(kPortalMap);
    const CPoint rest = m_session.RestPoint();
    ASSERT_TRUE(CXInput::MoveTo(rest.x, rest.y));
    ASSERT_TRUE(CXInput::KeyDown("w"));
    CTraceSnapshot held;
    ASSERT_TRUE(m_session.Trace(held));
    EXPECT_EQ(held.Key(kW), 0x80);

    const Window other = TakeFocus();
    std::this_thread::sleep_for(kHold);
    m_session.Server().CloseFocusWindow(other);
    // Back on the dialog with W still held down: the dialog saw no new press.
    CTraceSnapshot after;
    const bool traced = m_session.Trace(after);
    ASSERT_TRUE(CXInput::KeyUp("w"));
    ASSERT_TRUE(traced);
    EXPECT_EQ(after.Key(kW), 0);
    EXPECT_EQ(after.State("stopped"), "0");
}

}  // namespace
