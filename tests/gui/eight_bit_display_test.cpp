// The program on an X server with an 8-bit screen: GLX is there, but no visual has the
// RGBA, depth and stencil buffers the view needs. As without GLX, it says so once and no
// demo starts.
#include <gtest/gtest.h>

#include "GuiTest.h"
#include "NoOpenGlSession.h"
#include "PrivateXServer.h"

namespace {

// Started before any test, before the first connection to DISPLAY; the later screen
// option replaces the server's 24-bit default.
const CPrivateXServer g_eightBitServer({"-screen", "0", "1280x1024x8"});

}  // namespace

TEST_F(CGuiTest, OnAnEightBitScreenItSaysSoOnceAndNoDemoStarts)
{
    ASSERT_TRUE(g_eightBitServer.IsRunning());
    ExpectNoDemoStartsWithoutOpenGl(m_session, m_start);
}
