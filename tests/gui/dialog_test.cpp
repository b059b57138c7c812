// The dialog as it comes up, and what Escape, radio clicks and the close box do while
// no demo runs.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Deadline.h"
#include "GuiTest.h"
#include "XInput.h"

namespace {

// Compares the dialog the program reports in its trace, and then what input does to it, with a
// fixed table of controls. Two tests walk the traced controls and the table in step, by index, and
// the geometry test first converts the table's dialog units to pixels. The remaining tests look at
// check marks and state values, either in the starting snapshot or in a new one traced after a key
// or a click. Since the table is matched by position, its rows must stay in the order in which the
// dialog lists its controls.
struct CDialogRect {
    int x, y, cx, cy;  // dialog units
};

// An id of -1 marks a group box or label that shares its id with others, so a row can't be looked
// up by id and is matched by its index instead.
struct CExpectedControl {
    int id;
    const char* kind;
    const char* text;
    CDialogRect rect;
};

// Every control in template order, as the dialog must show it.
const CExpectedControl kControls[] = {
    {1010, "radio", "Picture", {429, 177, 34, 10}},
    {1011, "radio", "Explosion", {429, 187, 45, 8}},
    {1014, "radio", "Bullet Hole", {429, 197, 36, 9}},
    {1015, "radio", "Blood", {475, 177, 32, 9}},
    {1028, "radio", "Alien Blood", {475, 187, 49, 9}},
    {1029, "radio", "Crack", {475, 197, 45, 9}},
    {1030, "radio", "White", {431, 226, 35, 10}},
    {1032, "radio", "Red", {431, 237, 35, 10}},
    {1031, "radio", "Green", {469, 226, 35, 10}},
    {1033, "radio", "Blue", {469, 237, 35, 10}},
    {1034, "radio", "Decal", {431, 135, 34, 13}},
    {1035, "radio", "Lightmap", {465, 135, 44, 13}},
    {1036, "radio", "Ball", {431, 146, 38, 13}},
    {1012, "radio", "OpenGL", {515, 16, 41, 11}},
    {1013, "radio", "DirectX 8", {515, 27, 53, 13}},
    {1002, "check", "Check1", {527, 173, 36, 13}},
    {1003, "check", "Check2", {527, 185, 40, 13}},
    {-1, "groupbox", "Decal", {425, 165, 144, 49}},
    {-1, "groupbox", "API", {511, 7, 58, 39}},
    {1016, "push", "Button1", {439, 30, 43, 15}},
    {1017, "view", "", {7, 7, 415, 263}},
    {1018, "push", "Test GL", {426, 78, 43, 15}},
    {1019, "push", "Stop", {478, 108, 42, 15}},
    {1020, "static", "Testing!!!", {457, 97, 89, 10}},
    {1021, "push", "Button4", {439, 14, 40, 14}},
    {1022, "push", "Spin Cube", {472, 79, 43, 13}},
    {1023, "static", "", {20, 285, 396, 24}},
    {1024, "push", "Rolling Ball", {521, 78, 46, 14}},
    {1025, "push", "Click Screen", {426, 60, 44, 12}},
    {1026, "push", "Decals", {473, 60, 40, 13}},
    {-1, "static", "Info:", {5, 285, 13, 10}},
    {-1, "static", "Debug:", {5, 310, 24, 10}},
    {1027, "static", "", {25, 310, 392, 18}},
    {-1, "groupbox", "Color", {425, 216, 87, 36}},
    {-1, "groupbox", "Click mode", {425, 127, 88, 36}},
    {-1, "groupbox", "Portal Maps", {425, 255, 107, 65}},
    {1037, "radio", "Map 1", {430, 265, 36, 10}},
    {1038, "radio", "Map 2", {430, 275, 36, 10}},
    {1039, "radio", "Map 3", {430, 285, 36, 10}},
    {1040, "radio", "Map 4", {430, 295, 36, 10}},
    {1041, "radio", "Map 5", {430, 305, 36, 10}},
    {1042, "push", "Portal Map", {535, 115, 40, 15}},
    {1043, "check", "Light 1", {475, 265, 40, 10}},
    {1044, "check", "Light 2", {475, 275, 40, 10}},
    {1045, "check", "Test frustum", {475, 290, 55, 10}},
    {1046, "static", "MANEUVER OFF", {5, 270, 60, 10}},
};

// Dialog units to pixels with the dialog font's base units, 6 x 13 pixels: a horizontal
// unit is a quarter of the character width, a vertical one an eighth of its height.
int UnitsToPixelsX(int units)
{
    // The multiplication comes first and the division drops the fraction: 429 units give 2574 / 4
    // = 643. Dividing 6 by 4 first would give 1 and lose the scale.
    return units * 6 / 4;
}

int UnitsToPixelsY(int units)
{
    // Rounds down in the same way: 177 units give 2301 / 8 = 287.
    return units * 13 / 8;
}

// One button each from the decal, color, click mode and map groups, plus the two light boxes.
// Neither API button is in the set, so that group starts with nothing checked.
const std::set<int> kInitiallyChecked = {1034, 1030, 1010, 1037, 1043, 1044};

std::set<int> CheckedIds(const CTraceSnapshot& snapshot)
{
    // A set makes the comparison independent of control order, and comparing whole sets catches an
    // extra check mark as well as a missing one.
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
    // Must stop the test on a mismatch, because the loop uses the traced index to read the table
    // and would run past its end if the dialog had more controls.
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

TEST_F(CGuiTest, EveryControlSitsWhereTheTemplatePutsIt)
{
    const auto& controls = m_start.Controls();
    ASSERT_EQ(controls.size(), std::size(kControls));
    const CXServer::CWindowInfo dialog = m_session.MainWindow();
    // The offsets below are measured from this window, so without one they would mean nothing.
    ASSERT_NE(dialog.id, 0u);
    for (size_t i = 0; i < controls.size(); ++i) {
        const CDialogRect& r = kControls[i].rect;
        SCOPED_TRACE(kControls[i].text);
        // Traced positions have the dialog's own position subtracted, so the result doesn't depend
        // on where the window was placed.
        EXPECT_EQ(controls[i].x - dialog.x, UnitsToPixelsX(r.x));
        EXPECT_EQ(controls[i].y - dialog.y, UnitsToPixelsY(r.y));
        // Sizes are converted on their own, not as the difference of two converted edges. "Crack"
        // is 45 units wide, which gives 67 pixels, while its edges at 475 and 520 convert to 712
        // and 780, which are 68 apart.
        EXPECT_EQ(controls[i].width, UnitsToPixelsX(r.cx));
        EXPECT_EQ(controls[i].height, UnitsToPixelsY(r.cy));
    }
}

TEST_F(CGuiTest, StartsWithSixButtonsCheckedStopDisabledAndRadioValuesUnset)
{
    EXPECT_EQ(CheckedIds(m_start), kInitiallyChecked);
    for (const CTraceSnapshot::CControl& control : m_start.Controls())
        EXPECT_EQ(control.enabled, control.id != 1019) << control.text;
    EXPECT_EQ(m_start.Find(1046)->text, "MANEUVER OFF");
    EXPECT_EQ(m_start.State("stopped"), "1");
    EXPECT_EQ(m_start.State("maneuver"), "0");
    // These stay at -1 although the decal, color, click mode and map groups each show a checked
    // button: the check marks on screen and the traced values are separate at startup.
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
        // Zero when the group had nothing checked before the click.
        int unchecked;   // the group's previously checked button
    };
    // One click in each of the five radio groups. The last, "DirectX 8", has no earlier choice to
    // replace.
    const CCase cases[] = {{1029, 1010}, {1033, 1030}, {1036, 1034}, {1041, 1037}, {1013, 0}};
    // Carried from case to case, because the same dialog stays open and keeps the earlier clicks.
    // After all five cases it holds seven ids: five radio buttons and the two lights.
    std::set<int> expected = kInitiallyChecked;
    for (const CCase& each : cases) {
        SCOPED_TRACE(each.clicked);
        const CTraceSnapshot after = ClickAndTrace(each.clicked);
        // Erasing 0 changes nothing, since no control has that id.
        expected.erase(each.unchecked);
        expected.insert(each.clicked);
        // Comparing the full set also proves that the other groups and the check boxes kept their
        // state.
        EXPECT_EQ(CheckedIds(after), expected);
    }
}

TEST_F(CGuiTest, CloseRequestWhileIdleEndsTheProgram)
{
    m_session.Server().SendCloseRequest(m_session.MainWindow().id);
    EXPECT_TRUE(m_session.WaitForCleanExit());
}
