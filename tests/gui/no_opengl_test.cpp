// The program on an X server without OpenGL (no GLX extension): it says so once, on
// standard error and in a message box, and then no demo starts; clicks and the close
// box work as usual and nothing crashes.
#include <string>

#include <gtest/gtest.h>

#include "GuiTest.h"
#include "PrivateXServer.h"

namespace {

// Started before any test, before the first connection to DISPLAY.
const CPrivateXServer g_serverWithoutGlx({"-extension", "GLX"});

constexpr const char* kNoOpenGl =
    "OpenGL is not available on this display (no GLX visual with RGBA, depth and stencil buffers). "
    "The demos cannot run.";

constexpr int kDemoButtons[] = {1018, 1022, 1024, 1025, 1026, 1042};

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST_F(CGuiTest, WithoutOpenGlItSaysSoOnceAndNoDemoStarts)
{
    ASSERT_TRUE(g_serverWithoutGlx.IsRunning());
    ASSERT_TRUE(m_session.WaitForMessages(1));
    EXPECT_EQ(m_session.Messages().front(), kNoOpenGl);
    ASSERT_TRUE(m_session.CloseMessageBox());
    for (int id : kDemoButtons) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(m_session.ClickControl(m_start, id));
        CTraceSnapshot after;
        ASSERT_TRUE(m_session.Trace(after));
        EXPECT_EQ(after.State("stopped"), "1");
        EXPECT_FALSE(after.Find(1019)->enabled);
        EXPECT_TRUE(after.Find(1018)->enabled);
    }
    // A click into the view before and after the demo buttons changes nothing either.
    ASSERT_TRUE(m_session.ClickControl(m_start, 1017));
    CTraceSnapshot after;
    ASSERT_TRUE(m_session.Trace(after));
    EXPECT_TRUE(m_session.IsRunning());
    EXPECT_EQ(m_session.Messages().size(), 1u);
    EXPECT_EQ(Occurrences(m_session.ErrorOutput(), std::string("Orvane: ") + kNoOpenGl), 1u);
    m_session.Server().SendCloseRequest(m_session.MainWindow().id);
    EXPECT_TRUE(m_session.WaitForCleanExit());
}
