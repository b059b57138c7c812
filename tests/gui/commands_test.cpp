// "Button1" and "Button4": their message boxes, texts and order.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GuiTest.h"

TEST_F(CGuiTest, Button1ReportsTheDecalTypeCheckedOnTheScreen)
{
    struct CCase {
        int selected;   // 0 = leave the initial selection
        const char* message;
        const char* decal;
    };
    // All cases share one session, so the one relying on the initial selection has to come first.
    const CCase cases[] = {
        {0, "Picture is selected", "0"},    {1029, "Crack is selected", "5"},
        {1028, "Alien blood is selected", "4"}, {1014, "Bullet Hole is selected", "2"},
    };
    // The session's message list keeps growing, so round n waits for n messages in total; a fixed
    // count of 1 would be met at once by the first round's box.
    size_t shown = 0;
    for (const CCase& each : cases) {
        SCOPED_TRACE(each.message);
        if (each.selected) {
            ASSERT_TRUE(m_session.ClickControl(m_start, each.selected));
        }
        ASSERT_TRUE(m_session.ClickControl(m_start, 1016));
        ASSERT_TRUE(m_session.WaitForMessages(++shown));
        EXPECT_EQ(m_session.Messages().back(), each.message);
        ASSERT_TRUE(m_session.CloseMessageBox());
        CTraceSnapshot after;
        ASSERT_TRUE(m_session.Trace(after));
        EXPECT_EQ(after.State("decal"), each.decal);
    }
}

TEST_F(CGuiTest, Button4ShowsFourVectorResultsInOrder)
{
    // Boxes must match in order and to the digit, as the texts are compared whole.
    const std::vector<std::string> expected = {
        "-2.00000, 2.00000, 3.00000",
        "6.00000, -4.00000, -13.00000",
        "5.00000, 3.00000, 2.00000",
        "5.00000, 20.00000, 25.00000",
    };
    ASSERT_TRUE(m_session.ClickControl(m_start, 1021));
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(m_session.WaitForMessages(i + 1));
        // The next box comes only once this one is closed.
        EXPECT_EQ(m_session.Messages().size(), i + 1);
        ASSERT_TRUE(m_session.CloseMessageBox());
    }
    EXPECT_EQ(m_session.Messages(), expected);
    // One more trace gives an unexpected fifth box time to appear before the count is checked
    // again.
    CTraceSnapshot after;
    ASSERT_TRUE(m_session.Trace(after));
    EXPECT_EQ(m_session.Messages().size(), expected.size());
}

TEST_F(CGuiTest, ClickIntoTheViewLeavesAPendingClick)
{
    EXPECT_EQ(m_start.State("viewclicked"), "0");
    // No demo is running to consume the click, so the flag is still set when the trace is taken.
    const CTraceSnapshot after = ClickAndTrace(1017);
    EXPECT_EQ(after.State("viewclicked"), "1");
}
