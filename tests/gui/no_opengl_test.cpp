// The program on an X server without OpenGL (no GLX extension): it says so once, on
// standard error and in a message box, and then no demo starts; clicks and the close
// box work as usual and nothing crashes.
#include <gtest/gtest.h>

#include "GuiTest.h"
#include "NoOpenGlSession.h"
#include "PrivateXServer.h"

namespace {

// Started before any test, before the first connection to DISPLAY.
const CPrivateXServer g_serverWithoutGlx({"-extension", "GLX"});

}  // namespace

TEST_F(CGuiTest, WithoutOpenGlItSaysSoOnceAndNoDemoStarts)
{
    ASSERT_TRUE(g_serverWithoutGlx.IsRunning());
    ExpectNoDemoStartsWithoutOpenGl(m_session, m_start);
}
