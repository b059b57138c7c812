// The dialog started with --demo and --map: it opens with the demo running exactly as
// if its button had been pressed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Deadline.h"
#include "OrvaneSession.h"
#include "ScreenPatch.h"
#include "TraceSnapshot.h"

namespace {

constexpr int kDebug = 1027;   // the demos' per-frame line, which moves on every frame
constexpr int kView = 1017;
constexpr int kBallLight = 1043;   // "Light 1"

// Every control's enabled and checked state and text but the debug line, and the run
// and maneuver state.
std::vector<std::string> Visible(const CTraceSnapshot& snapshot)
{
    // Built in a fixed order, state first and then controls as the snapshot lists them, so two
    // results can be compared element by element. A control present in one snapshot only also
    // makes them differ.
    std::vector<std::string> visible = {"stopped=" + snapshot.State("stopped"),
                                        "maneuver=" + snapshot.State("maneuver")};
    for (const CTraceSnapshot::CControl& control : snapshot.Controls())
        if (control.id != kDebug)
            visible.push_back(std::to_string(control.id) + " enabled=" + std::to_string(control.enabled) +
                              " checked=" + std::to_string(control.checked) + " " + control.text);
    return visible;
}

class CommandLineDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X server (DISPLAY unset)";
    }
};

TEST_F(CommandLineDemoTest, EachDemoStartsAsItsButtonStartsIt)
{
    struct Case {
        const char* name;
        int button;
    };
    // Pairs each --demo argument with the id of the button that starts the same demo.
    const Case cases[] = {
        {"test-gl", 1018}, {"spin-cube", 1022}, {"rolling-ball", 1024},
        {"click-screen", 1025}, {"decals", 1026}, {"portal-map", 1042},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the block so that it outlives the first session, which ends before the
        // second one starts.
        CTraceSnapshot pressed;
        {
            COrvaneSession session;
            ASSERT_TRUE(session.Start());
            CTraceSnapshot start;
            ASSERT_TRUE(session.Trace(start));
            ASSERT_TRUE(session.ClickControl(start, c.button));
            ASSERT_TRUE(session.Trace(pressed));
        }
        COrvaneSession session;
        ASSERT_TRUE(session.Start({"--demo", c.name}));
        CTraceSnapshot started;
        ASSERT_TRUE(session.Trace(started));
        // Checked separately, because two sessions that both failed to start a demo would also
        // compare equal.
        EXPECT_EQ(started.State("stopped"), "0");
        EXPECT_EQ(Visible(started), Visible(pressed));
    }
}

TEST_F(CommandLineDemoTest, MapChoosesThePortalMapsRadioButton)
{
    CTraceSnapshot snapshot;
    {
        COrvaneSession session;
        // --map counts from 1 while the traced state counts from 0: "2" gives state "1" and the
        // radio button 1037 + 1 = 1038.
        ASSERT_TRUE(session.Start({"--map", "2", "--demo", "portal-map"}));
        ASSERT_TRUE(session.Trace(snapshot));
        EXPECT_EQ(snapshot.State("stopped"), "0");
        EXPECT_EQ(snapshot.State("map"), "1");
        for (int id = 1037; id <= 1041; ++id)
            EXPECT_EQ(snapshot.Find(id)->checked, id == 1038) << id;
    }
    // Without --demo the option only selects the radio button, here the last one, 1037 + 4 = 1041,
    // and no demo runs.
    COrvaneSession idle;
    ASSERT_TRUE(idle.Start({"--map", "5"}));
    ASSERT_TRUE(idle.Trace(snapshot));
    EXPECT_EQ(snapshot.State("stopped"), "1");
    for (int id = 1037; id <= 1041; ++id)
        EXPECT_EQ(snapshot.Find(id)->checked, id == 1041) << id;
}


// The dialog's view as the portal demo shows it at its start, once two readings a few
// frames apart agree. "Light 1" (the light that rides on the ball) is switched off first:
// the ball settles where the real clock's frame steps take it, so its light would leave
// the two runs' walls lit differently.
bool SteadyPortalView(const char* renderer, CScreenPatch& view)
{
    COrvaneSession session;
    if (!session.Start({"--demo", "portal-map", "--renderer", renderer}))
        return false;
    CTraceSnapshot started;
    if (!session.Trace(started) || !session.ClickControl(started, kBallLight))
        return false;
    return CDeadline::WaitFor([&] {
        CTraceSnapshot snapshot;
        CScreenPatch before;
        if (!session.Trace(snapshot) || snapshot.Find(kBallLight)->checked)
            return false;
        const CTraceSnapshot::CControl& v = *snapshot.Find(kView);
        return before.Capture(session.Server(), v.x, v.y, v.width, v.height) && session.Trace(snapshot) &&
               session.Trace(snapshot) && view.Capture(session.Server(), v.x, v.y, v.width, v.height) &&
               view.CountDifferent(before, 0) == 0;
    });
}

TEST_F(CommandLineDemoTest, TheRendererOnShadersShowsTheFixedRenderersPicture)
{
    CScreenPatch fixed;
    CScreenPatch shader;
    ASSERT_TRUE(SteadyPortalView("fixed", fixed));
    ASSERT_TRUE(SteadyPortalView("shader", shader));
    ASSERT_EQ(shader.Size(), fixed.Size());
    // Textured walls, not a cleared view...
    const uint32_t first = shader.At(0, 0);
    EXPECT_GT(shader.CountIf([first](uint32_t pixel) { return pixel != first; }), shader.Size() / 2);
    // ...and within the reference images' tolerance of the fixed-function picture.
    EXPECT_LE(shader.CountDifferent(fixed, 8), shader.Size() / 200);
}

}  // namespace
