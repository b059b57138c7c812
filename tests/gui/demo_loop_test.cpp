// A running demo loop: close refusal, Stop, a second demo button, the keyboard
// snapshot and maneuver mode.
#include <string>

#include <gtest/gtest.h>

#include "Deadline.h"
#include "GuiTest.h"
#include "XInput.h"

namespace {
// Control ids as they appear in the snapshots.
constexpr int kTestGl = 1018;
constexpr int kStop = 1019;
constexpr int kSpinCube = 1022;
constexpr const char* kSpinCubeInfo =
    "Just a couple of spinning cubes, to demonstrate the ability to track the orientations and position of "
    "multiple objects";
constexpr uint32_t kSpinCubeClear = 0x808080;
}  // namespace

TEST_F(CGuiTest, CloseIsRefusedWhileADemoRunsAndStopEndsIt)
{
    const CTraceSnapshot running = StartDemo(kSpinCube);
    EXPECT_TRUE(running.Find(kStop)->enabled);
    EXPECT_EQ(running.Find(1023)->text, kSpinCubeInfo);
    // The demo draws into the view: its grey background is on the screen.
    const CTraceSnapshot::CControl* view = running.Find(1017);
    // Two pixels in from the view's corner, away from the cubes, so the background colour is what
    // is read.
    EXPECT_EQ(m_session.Server().GetPixel(view->x + 2, view->y + 2), kSpinCubeClear);

    m_session.Server().SendCloseRequest(m_session.MainWindow().id);
    CTraceSnapshot refused;
    // Traced after the request, so the checks see a process that still answers and a loop that
    // still runs.
    ASSERT_TRUE(m_session.Trace(refused));
    EXPECT_TRUE(m_session.IsRunning());
    EXPECT_EQ(refused.State("stopped"), "0");

    const CTraceSnapshot stopped = ClickAndTrace(kStop);
    EXPECT_EQ(stopped.State("stopped"), "1");
    EXPECT_FALSE(stopped.Find(kStop)->enabled);
    EXPECT_TRUE(stopped.Find(kSpinCube)->enabled);

    // The same request now ends the program, which shows that the earlier refusal depended on the
    // running loop.
    m_session.Server().SendCloseRequest(m_session.MainWindow().id);
    EXPECT_TRUE(m_session.WaitForCleanExit());
}

TEST_F(CGuiTest, ADemoButtonPressedWhileALoopRunsDoesNothing)
{
    const CTraceSnapshot running = StartDemo(kTestGl);
    EXPECT_EQ(running.Find(1020)->text, "Hello there");
    EXPECT_FALSE(running.Find(kTestGl)->enabled);

    const CTraceSnapshot second = ClickAndTrace(kSpinCube);
    EXPECT_EQ(second.State("stopped"), "0");
    // 1023 is the line that "Spin Cube" fills with its description, so an empty text means that
    // demo did not start.
    EXPECT_EQ(second.Find(1023)->text, "");

    const CTraceSnapshot stopped = ClickAndTrace(kStop);
    EXPECT_EQ(stopped.State("stopped"), "1");
    EXPECT_TRUE(stopped.Find(kTestGl)->enabled);
    EXPECT_FALSE(stopped.Find(kStop)->enabled);
}

TEST_F(CGuiTest, AHeldKeyReads0x80AndZeroOnceReleased)
{
    StartDemo(kSpinCube);
    struct CCase {
        const char* key;
        int code;
    };
    // Letters and digits are reported under their upper-case ASCII codes, as in 65 for "a"; the
    // other keys use the Windows virtual-key codes, such as 37 for the left arrow.
    const CCase cases[] = {{"a", 65}, {"w", 87}, {"Shift_L", 16}, {"Left", 37}, {"7", 55}, {"F1", 112}};
    for (const CCase& each : cases) {
        SCOPED_TRACE(each.key);
        ASSERT_TRUE(CXInput::KeyDown(each.key));
        CTraceSnapshot held;
        ASSERT_TRUE(m_session.Trace(held));
        // Released before the values are checked, and both readings are taken first, so a wrong
        // value does not leave the key down for the next case.
        ASSERT_TRUE(CXInput::KeyUp(each.key));
        CTraceSnapshot released;
        ASSERT_TRUE(m_session.Trace(released));
        // An exact comparison: a further bit set beside 0x80 would fail too.
        EXPECT_EQ(held.Key(each.code), 0x80);
        EXPECT_EQ(released.Key(each.code), 0);
    }
}

TEST_F(CGuiTest, HoldingEscapeTogglesManeuverModeOnce)
{
    StartDemo(kSpinCube);
    ASSERT_TRUE(CXInput::KeyDown("Escape"));
    // Every trace is written after a further frame, so these span many frames held.
    for (int i = 0; i < 4; ++i) {
        CTraceSnapshot held;
        ASSERT_TRUE(m_session.Trace(held));
        EXPECT_EQ(held.Key(27), 0x80);
        EXPECT_EQ(held.State("maneuver"), "1");
        EXPECT_EQ(held.Find(1046)->text, "MANEUVER ON");
    }
    ASSERT_TRUE(CXInput::KeyUp("Escape"));
    CTraceSnapshot released;
    ASSERT_TRUE(m_session.Trace(released));
    // Letting go does not toggle; the mode changes on the press. The second press below therefore
    // switches it off.
    EXPECT_EQ(released.State("maneuver"), "1");
    EXPECT_EQ(m_session.IsRunning(), true);

    ASSERT_TRUE(CXInput::KeyDown("Escape"));
    CTraceSnapshot again;
    ASSERT_TRUE(m_session.Trace(again));
    ASSERT_TRUE(CXInput::KeyUp("Escape"));
    EXPECT_EQ(again.State("maneuver"), "0");
    EXPECT_EQ(again.Find(1046)->text, "MANEUVER OFF");
}

TEST_F(CGuiTest, ManeuverModeMeasuresThePointerFromWhereItWasSwitchedOn)
{
    StartDemo(kSpinCube);
    // Switched on with the pointer at the rest point; "Spin Cube" never moves the
    // reference, so the delta is the offset from there.
    ASSERT_TRUE(CXInput::KeyDown("Escape"));
    CTraceSnapshot on;
    ASSERT_TRUE(m_session.Trace(on));
    ASSERT_TRUE(CXInput::KeyUp("Escape"));
    EXPECT_EQ(on.State("maneuver"), "1");
    EXPECT_EQ(on.State("delta"), "0,0");

    const CPoint rest = m_session.RestPoint();
    // The reference is the rest point, so this offset must come back unchanged as "10,5".
    ASSERT_TRUE(CXInput::MoveTo(rest.x + 10, rest.y + 5));
    CTraceSnapshot moved;
    // TraceAtPointer is used instead of Trace because the delta depends on where the pointer
    // stands when the snapshot is taken.
    ASSERT_TRUE(m_session.TraceAtPointer(moved));
    EXPECT_EQ(moved.State("delta"), "10,5");
}

TEST_F(CGuiTest, AClickIntoTheViewMovesTheTestGlCubeOntoTheClickedPixel)
{
    const CTraceSnapshot running = StartDemo(kTestGl);
    const CTraceSnapshot::CControl* view = running.Find(1017);
    CXServer& server = m_session.Server();
    // The view's position is part of its centre, so these are screen coordinates, as GetPixel and
    // Click expect.
    const int centreX = view->CentreX();
    const int centreY = view->CentreY();
    // The cube starts 10 units straight ahead, over the middle of the black view.
    ASSERT_TRUE(CDeadline::WaitFor([&] { return server.GetPixel(centreX, centreY) != 0; }));

    // A fifth across and a quarter down, far enough from the middle for the cube to uncover the
    // centre pixel when it moves.
    const int clickX = view->x + view->width / 5;
    const int clickY = view->y + view->height / 4;
    ASSERT_TRUE(CXInput::Click(clickX, clickY));
    // Both conditions must hold in the same poll: the clicked pixel lit and the centre black
    // again. A cube drawn at the new place without leaving the old one would not pass.
    EXPECT_TRUE(CDeadline::WaitFor(
        [&] { return server.GetPixel(centreX, centreY) == 0 && server.GetPixel(clickX, clickY) != 0; }));
    CTraceSnapshot after;
    ASSERT_TRUE(m_session.Trace(after));
    EXPECT_EQ(after.State("viewclicked"), "0");   // consumed by the demo
}
