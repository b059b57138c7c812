// The dialog as it comes up, and what Escape, radio clicks and the close box do while
// no demo runs.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Deadline.h"
#include "GuiTest.h"
#include "XInput.h"

namespace {

struct CExpectedControl {
    int id;
    const char* kind;
    const char* text;
};

// Every control in template order, as the dialog must show it.
const CExpectedControl kControls[] = {
    {1010, "radio", "Picture"},     {1011, "radio", "Explosion"},   {1014, "radio", "Bullet Hole"},
    {1015, "radio", "Blood"},       {1028, "radio", "Alien Blood"}, {1029, "radio", "Crack"},
    {1030, "radio", "White"},       {1032, "radio", "Red"},         {1031, "radio", "Green"},
    {1033, "radio", "Blue"},        {1034, "radio", "Decal"},       {1035, "radio", "Lightmap"},
    {1036, "radio", "Ball"},        {1012, "radio", "OpenGL"},      {1013, "radio", "DirectX 8"},
    {1002, "check", "Check1"},      {1003, "check", "Check2"},      {-1, "groupbox", "Decal"},
    {-1, "groupbox", "API"},        {1016, "push", "Button1"},      {1017, "view", ""},
    {1018, "push", "Test GL"},      {1019, "push", "Stop"},         {1020, "static", "Testing!!!"},
    {1021, "push", "Button4"},      {1022, "push", "Spin Cube"},    {1023, "static", ""},
    {1024, "push", "Rolling Ball"}, {1025, "push", "Click Screen"}, {1026, "push", "Decals"},
    {-1, "static", "Info:"},        {-1, "static", "Debug:"},       {1027, "static", ""},
    {-1, "groupbox", "Color"},      {-1, "groupbox", "Click mode"}, {-1, "groupbox", "Portal Maps"},
    {1037, "radio", "Map 1"},       {1038, "radio", "Map 2"},       {1039, "radio", "Map 3"},
    {1040, "radio", "Map 4"},       {1041, "radio", "Map 5"},       {1042, "push", "Portal Map"},
    {1043, "check", "Light 1"},     {1044, "check", "Light 2"},     {1045, "check", "Test frustum"},
    {1046, "static", "MANEUVER OFF"},
};

const std::set<int> kInitiallyChecked = {1034, 1030, 1010, 1037, 1043, 1044};

std::set<int> CheckedIds(const CTraceSnapshot& snapshot)
{
    std::set<int> ids;
    for (const CTraceSnapshot::CControl& control : snapshot.Controls())
        if (control.checked)
            ids.insert(control.id);
    return ids;
}

}  // namespace

TEST_F(CGuiTest, OpensWithEveryControlInTemplateOrder)
{
    const auto& controls = m_start.Controls();
    ASSERT_EQ(controls.size(), std::size(kControls));
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(kControls[i].text);
        EXPECT_EQ(controls[i].id, kControls[i].id);
        EXPECT_EQ(controls[i].kind, kControls[i].kind);
        EXPECT_EQ(controls[i].text, kControls[i].text);
    }
    // The 415 x 263 dialog-unit view in pixels.
    const CTraceSnapshot::CControl* view = m_start.Find(1017);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->width, 622);
    EXPECT_EQ(view->height, 427);
}

TEST_F(CGuiTest, StartsWithSixButtonsCheckedStopDisabledAndRadioValuesUnset)
{
    EXPECT_EQ(CheckedIds(m_start), kInitiallyChecked);
    for (const CTraceSnapshot::CControl& control : m_start.Controls())
        EXPECT_EQ(control.enabled, control.id != 1019) << control.text;
    EXPECT_EQ(m_start.Find(1046)->text, "MANEUVER OFF");
    EXPECT_EQ(m_start.State("stopped"), "1");
    EXPECT_EQ(m_start.State("maneuver"), "0");
    for (const char* value : {"decal", "color", "click", "map"})
        EXPECT_EQ(m_start.State(value), "-1") << value;
}

TEST_F(CGuiTest, EscapeWhileIdleLeavesTheDialogOpenAndUnchanged)
{
    ASSERT_TRUE(CXInput::Key("Escape"));
    CTraceSnapshot after;
    ASSERT_TRUE(m_session.Trace(after));
    EXPECT_TRUE(m_session.IsRunning());
    EXPECT_NE(m_session.MainWindow().id, 0u);
    EXPECT_EQ(CheckedIds(after), kInitiallyChecked);
    EXPECT_EQ(after.Find(1046)->text, "MANEUVER OFF");
    EXPECT_EQ(after.State("maneuver"), "0");
}

TEST_F(CGuiTest, RadioClickMovesTheCheckWithinItsGroupOnly)
{
    struct CCase {
        int clicked;
        int unchecked;   // the group's previously checked button
    };
    const CCase cases[] = {{1029, 1010}, {1033, 1030}, {1036, 1034}, {1041, 1037}, {1013, 0}};
    std::set<int> expected = kInitiallyChecked;
    for (const CCase& each : cases) {
        SCOPED_TRACE(each.clicked);
        const CTraceSnapshot after = ClickAndTrace(each.clicked);
        expected.erase(each.unchecked);
        expected.insert(each.clicked);
        EXPECT_EQ(CheckedIds(after), expected);
    }
}

TEST_F(CGuiTest, CloseRequestWhileIdleEndsTheProgram)
{
    m_session.Server().SendCloseRequest(m_session.MainWindow().id);
    EXPECT_TRUE(m_session.WaitForCleanExit());
}
