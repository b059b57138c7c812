/*
 * Brings the program up for each test and clicks by the positions in the start trace, which
 * therefore have to stay valid while the test runs.
 */
#include "GuiTest.h"

#include <cstdlib>

void CGuiTest::SetUp()
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X server (DISPLAY unset)";
    ASSERT_TRUE(m_session.Start());
    ASSERT_TRUE(m_session.Trace(m_start));
}

CTraceSnapshot CGuiTest::ClickAndTrace(int id)
{
    CTraceSnapshot snapshot;
    EXPECT_TRUE(m_session.ClickControl(m_start, id));
    EXPECT_TRUE(m_session.Trace(snapshot));
    return snapshot;
}

CTraceSnapshot CGuiTest::StartDemo(int id)
{
    CTraceSnapshot snapshot = ClickAndTrace(id);
    EXPECT_EQ(snapshot.State("stopped"), "0");
    return snapshot;
}
