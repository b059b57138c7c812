// F9 records the running demo's input; the recording replays offscreen to the state the
// dialog reached.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "Deadline.h"
#include "OrvaneSession.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"
#include "TraceSnapshot.h"
#include "XInput.h"

namespace {

constexpr int kView = 1017;
constexpr int kDebug = 1027;
constexpr int kBall = 1036;
const std::string kRecordingLead = "recording portal-map (F9 stops): ";
const std::string kSavedLead = "recording saved to ";

// A press of F9 that the demo's keyboard snapshots see: held over a traced frame.
bool PressRecordKey(COrvaneSession& session)
{
    CTraceSnapshot snapshot;
    return CXInput::KeyDown("F9") && session.Trace(snapshot) && CXInput::KeyUp("F9");
}

// The Debug line once it starts with lead; empty when it does not within the deadline.
std::string WaitForDebugLine(COrvaneSession& session, const std::string& lead)
{
    std::string text;
    CDeadline::WaitFor([&] {
        CTraceSnapshot snapshot;
        if (session.Trace(snapshot) && snapshot.Find(kDebug))
            text = snapshot.Find(kDebug)->text;
        return text.rfind(lead, 0) == 0;
    });
    return text.rfind(lead, 0) == 0 ? text : std::string();
}

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(Recording, ADialogRunRecordedWithF9ReplaysOffscreenToTheSameCameraAndBall)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X server (DISPLAY unset)";
    CScratchFolder data;
    setenv("XDG_DATA_HOME", data.path.c_str(), 1);
    COrvaneSession session;
    ASSERT_TRUE(session.Start({"--demo", "portal-map", "--map", "2"}));
    CTraceSnapshot running;
    ASSERT_TRUE(session.Trace(running));
    ASSERT_EQ(running.State("stopped"), "0");

    ASSERT_TRUE(PressRecordKey(session));
    const std::string recording = WaitForDebugLine(session, kRecordingLead);
    ASSERT_FALSE(recording.empty());
    const std::string path = recording.substr(kRecordingLead.size());
    EXPECT_EQ(path.rfind(data.path + "/orvane/recordings/portal-map-", 0), 0u) << path;

    // Walk forward and roll, then throw the ball at the middle of the view.
    ASSERT_TRUE(CXInput::KeyDown("w"));
    CTraceSnapshot snapshot;
    ASSERT_TRUE(session.Trace(snapshot));
    ASSERT_TRUE(session.Trace(snapshot));
    ASSERT_TRUE(CXInput::KeyUp("w"));
    ASSERT_TRUE(CXInput::KeyDown("q"));
    ASSERT_TRUE(session.Trace(snapshot));
    ASSERT_TRUE(CXInput::KeyUp("q"));
    ASSERT_TRUE(session.ClickControl(running, kBall));
    ASSERT_TRUE(session.Trace(snapshot));
    const CTraceSnapshot::CControl* view = running.Find(kView);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(CXInput::Click(view->CentreX(), view->CentreY()));
    ASSERT_TRUE(session.TraceAtPointer(snapshot));
    ASSERT_TRUE(session.Trace(snapshot));
    ASSERT_TRUE(PressRecordKey(session));
    EXPECT_EQ(WaitForDebugLine(session, kSavedLead), kSavedLead + path);

    const std::string text = ReadText(path);
    EXPECT_NE(text.find(" key 87 1\n"), std::string::npos) << text.substr(0, 2000);
    EXPECT_NE(text.find(" key 81 0\n"), std::string::npos);
    EXPECT_NE(text.find(" controls 0 0 2 1 1 1 0\n"), std::string::npos) << "the Ball radio button";
    EXPECT_NE(text.find(" click "), std::string::npos);
    const size_t state = text.find("\nstate camera ");
    ASSERT_NE(state, std::string::npos);
    EXPECT_EQ(text.find("\nstate camera 7 2 5 "), std::string::npos) << "the camera moved";

    // The replay checks that it ends with the recorded camera and ball.
    const CProgramRun replay = CProgramRun::Run(
        std::string(ORVANE_BIN_DIR) + "/orvane",
        {"--render", "portal-map", "--replay", path, "--output", data / "replayed.png"}, data.path);
    EXPECT_EQ(replay.exitStatus, 0) << replay.err;
    EXPECT_EQ(replay.err, "");
    EXPECT_FALSE(data.Read("replayed.png").empty());
}

}  // namespace
