// gtest before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include <string>

#include "NoOpenGlSession.h"

namespace {

constexpr const char* kNoOpenGl =
    "OpenGL is not available on this display (no GLX visual with RGBA, depth and stencil buffers). "
    "The demos cannot run.";

constexpr int kDemoButtons[] = {1018, 1022, 1024, 1025, 1026, 1042};

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Stepping one character past each hit also counts overlapping ones: "aa" in "aaa" is found at
    // 0 and 1, giving 2.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

void ExpectNoDemoStartsWithoutOpenGl(COrvaneSession& session, const CTraceSnapshot& start)
{
    // This is met by one message or more; the exact count is checked after the clicks.
    ASSERT_TRUE(session.WaitForMessages(1));
    EXPECT_EQ(session.Messages().front(), kNoOpenGl);
    ASSERT_TRUE(session.CloseMessageBox());
    for (int id : kDemoButtons) {
        // Adds the button's id to the failures reported inside this pass of the loop.
        SCOPED_TRACE(id);
        ASSERT_TRUE(session.ClickControl(start, id));
        CTraceSnapshot after;
        ASSERT_TRUE(session.Trace(after));
        EXPECT_EQ(after.State("stopped"), "1");
        EXPECT_FALSE(after.Find(1019)->enabled);
        EXPECT_TRUE(after.Find(1018)->enabled);
    }
    // A click into the view changes nothing either.
    ASSERT_TRUE(session.ClickControl(start, 1017));
    CTraceSnapshot after;
    ASSERT_TRUE(session.Trace(after));
    EXPECT_TRUE(session.IsRunning());
    // Checked after all the clicks, each followed by a trace, so a second message box raised by
    // one of them would show here.
    EXPECT_EQ(session.Messages().size(), 1u);
    EXPECT_EQ(Occurrences(session.ErrorOutput(), std::string("Orvane: ") + kNoOpenGl), 1u);
    session.Server().SendCloseRequest(session.MainWindow().id);
    EXPECT_TRUE(session.WaitForCleanExit());
}
