// Labels fit: every static text the dialog shows is drawn whole inside its own
// rectangle and ends before any control that starts inside that rectangle, so "Info:"
// and "Debug:" never run into the lines beside them.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "GuiTest.h"
#include "ScreenPatch.h"

namespace {

constexpr int kDecals = 1026;
// A pixel is ink when some channel is this far darker than the dialog's background.
constexpr int kInkContrast = 64;
// Pixels read to the right of a static, where a text that does not fit would go.
constexpr int kOverflowReach = 40;

bool IsInk(uint32_t colour, uint32_t background)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        const int c = static_cast<int>((colour >> shift) & 0xFF);
        const int b = static_cast<int>((background >> shift) & 0xFF);
        if (b - c > kInkContrast)
            return true;
    }
    return false;
}

// Left edge of the nearest other control right of from whose rows meet this control's;
// limit when there is none before it.
int NextControl(const CTraceSnapshot& snapshot, const CTraceSnapshot::CControl& control, int from, int limit)
{
    for (const CTraceSnapshot::CControl& other : snapshot.Controls()) {
        const bool rowsMeet = other.y < control.y + control.height && control.y < other.y + other.height;
        if (&other != &control && rowsMeet && other.x > from && other.x < limit)
            limit = other.x;
    }
    return limit;
}

// Screen column of the rightmost ink in the static's rows, from its left edge up to
// the next control right of its rectangle (or kOverflowReach past it); -1 when there is
// none. Columns of a control with a text of its own that starts inside the rectangle
// are left out: that ink is the other control's.
bool RightmostInk(CXServer& server, const CTraceSnapshot& snapshot, const CTraceSnapshot::CControl& control,
                  uint32_t background, int& right)
{
    const int edge = control.x + control.width;
    const int end = NextControl(snapshot, control, edge - 1, edge + kOverflowReach);
    const int limit = NextControl(snapshot, control, control.x, edge);
    const CTraceSnapshot::CControl* inside = nullptr;
    for (const CTraceSnapshot::CControl& other : snapshot.Controls())
        if (&other != &control && other.x == limit && limit < edge && !other.text.empty())
            inside = &other;
    CScreenPatch patch;
    if (!patch.Capture(server, control.x, control.y, end - control.x, control.height))
        return false;
    right = -1;
    for (int y = 0; y < patch.Height(); ++y)
        for (int x = 0; x < patch.Width(); ++x) {
            const int column = control.x + x;
            if (inside && column >= inside->x && column < inside->x + inside->width)
                continue;
            if (IsInk(patch.At(x, y), background))
                right = std::max(right, column);
        }
    return true;
}

void ExpectStaticsFit(CXServer& server, const CTraceSnapshot& snapshot, uint32_t background)
{
    int checked = 0;
    for (const CTraceSnapshot::CControl& control : snapshot.Controls()) {
        if (control.kind != "static" || control.text.empty())
            continue;
        SCOPED_TRACE(control.text);
        int right = -1;
        ASSERT_TRUE(RightmostInk(server, snapshot, control, background, right));
        EXPECT_GE(right, control.x) << "nothing drawn";
        // The text ends inside its rectangle, before any control that starts inside it
        // ("Debug:" and the debug line overlap), and short of the rectangle's last
        // column, where a text cut off by the clip would end.
        const int edge = control.x + control.width;
        const int limit = NextControl(snapshot, control, control.x, edge);
        EXPECT_LT(right, limit == edge ? edge - 1 : limit) << "rectangle " << control.x << ".." << edge;
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

class LabelsTest : public CGuiTest {
protected:
    // The dialog's background, read at the empty spot where the pointer rests.
    uint32_t Background()
    {
        const CPoint rest = m_session.RestPoint();
        return m_session.Server().GetPixel(rest.x - 20, rest.y);
    }
};

TEST_F(LabelsTest, EveryStaticTextFitsItsRectangle)
{
    // Idle: "MANEUVER OFF", "Testing!!!", "Info:", "Debug:".
    ExpectStaticsFit(m_session.Server(), m_start, Background());
    // A demo's long description wraps inside the info line.
    const CTraceSnapshot running = StartDemo(kDecals);
    ExpectStaticsFit(m_session.Server(), running, Background());
}

}  // namespace
