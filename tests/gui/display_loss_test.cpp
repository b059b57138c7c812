// Losing the connection to the X display, idle and while demos run: the program ends at
// once with exit status 1 and says why on standard error (under the sanitizers, with no
// report on the way out).
#include <string>

#include <gtest/gtest.h>

#include "GuiTest.h"

namespace {

constexpr const char* kLostMessage = "Orvane: the connection to the X display was lost; the program ends.";

struct CLossCase {
    const char* name;
    int demoButton;  // 0: idle
};

void PrintTo(const CLossCase& c, std::ostream* os)
{
    *os << c.name;
}

class DisplayLossTest : public CGuiTest, public ::testing::WithParamInterface<CLossCase> {};

}  // namespace

TEST_P(DisplayLossTest, EndsAtOnceWithAMessage)
{
    if (GetParam().demoButton != 0)
        StartDemo(GetParam().demoButton);
    m_session.Server().KillClient(m_session.MainWindow().id);
    EXPECT_TRUE(m_session.WaitForExit(1));
    const std::string& errors = m_session.ErrorOutput();
    EXPECT_NE(errors.find(kLostMessage), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
}

// Idle; "Spin Cube" drawing; "Portal Map" with its lights and render target.
INSTANTIATE_TEST_SUITE_P(States, DisplayLossTest,
                         ::testing::Values(CLossCase{"Idle", 0}, CLossCase{"SpinCube", 1022},
                                           CLossCase{"PortalMap", 1042}),
                         [](const ::testing::TestParamInfo<CLossCase>& info) { return std::string(info.param.name); });
