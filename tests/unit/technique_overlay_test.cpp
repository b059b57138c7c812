/*
 * Checks the technique overlay, its record of text and segments, and its bitmap font. The overlay
 * tests run on a headless host whose keys and clock they set by hand, stepping it through one
 * helper: BeginFrame samples the host first and the clock moves on afterwards, so the milliseconds
 * given to one step are measured by the next. For drawing, a demo fills the record through
 * DescribeOverlay and the test reads the finished lines back. The record and the font are also
 * tested alone, at their limits and with characters outside the drawn set.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "demo/HeadlessHost.h"
#include "demo/Demo.h"
#include "demo/OverlayFont.h"
#include "demo/OverlayRecord.h"
#include "demo/TechniqueOverlay.h"
#include "render/Renderer.h"
#include "TestDemoMeshes.h"

namespace {

constexpr int kF2 = CTechniqueOverlay::kToggleKey;

// One frame of the loop as the overlay sees it: its start, then the clock moving on.
void Frame(CTechniqueOverlay& overlay, CHeadlessHost& host, uint32_t ms)
{
    overlay.BeginFrame(host);
    host.SetTime(host.GetTime() + ms);
}

TEST(TechniqueOverlay, EachPressOfF2TogglesItOnceAndAResetTurnsItOff)
{
    CHeadlessHost host(nullptr, TestDemoMeshes());
    const auto overlay = std::make_unique<CTechniqueOverlay>();
    overlay->Reset();
    EXPECT_FALSE(overlay->IsOn());
    // Held when the run starts: no press. Then held over three frames, up, pressed again.
    const bool keys[] = {true, false, true, true, true, false, true, false};
    // The key is down before frame 0, so frame 1 has to see it up before the press at frame 2
    // counts. Frames 3 and 4 belong to that same press; frame 6 is the second one and turns the
    // overlay off.
    const bool expected[] = {false, false, true, true, true, true, false, false};
    // sizeof gives bytes, which equals the number of entries because a bool takes one byte here; a
    // wider element type would run past the arrays.
    for (size_t i = 0; i < sizeof(keys); ++i) {
        host.SetKey(kF2, keys[i]);
        Frame(*overlay, host, 20);
        EXPECT_EQ(overlay->IsOn(), expected[i]) << "frame " << i;
    }
    host.SetKey(kF2, true);
    Frame(*overlay, host, 20);
    ASSERT_TRUE(overlay->IsOn());
    overlay->Reset();
    EXPECT_FALSE(overlay->IsOn());
    // Still held into the next run: not a new press.
    Frame(*overlay, host, 20);
    EXPECT_FALSE(overlay->IsOn());
    // The release needs a frame of its own: unless BeginFrame sees the key up, the next key down
    // still belongs to the old press.
    host.SetKey(kF2, false);
    Frame(*overlay, host, 20);
    host.SetKey(kF2, true);
    Frame(*overlay, host, 20);
    EXPECT_TRUE(overlay->IsOn());
}

TEST(TechniqueOverlay, FrameTimeIsTheMeanOfTheLastThirtyFrames)
{
    CHeadlessHost host(nullptr, TestDemoMeshes());
    const auto overlay = std::make_unique<CTechniqueOverlay>();
    overlay->Reset();
    Frame(*overlay, host, 10);
    // One frame start: no interval yet.
    EXPECT_EQ(overlay->GetAverageFrameMs(), 0.0);
    EXPECT_EQ(overlay->GetFramesPerSecond(), 0.0);
    Frame(*overlay, host, 30);
    // The 30 ms of the step above pass after its BeginFrame, so only the first 10 ms count yet:
    // 1000 / 10 = 100 fps.
    EXPECT_DOUBLE_EQ(overlay->GetAverageFrameMs(), 10.0);
    EXPECT_DOUBLE_EQ(overlay->GetFramesPerSecond(), 100.0);
    Frame(*overlay, host, 0);
    // Now both intervals are in: (10 + 30) / 2 = 20.
    EXPECT_DOUBLE_EQ(overlay->GetAverageFrameMs(), 20.0);
    // Thirty intervals of 40 ms push the earlier ones out.
    for (int i = 0; i < CTechniqueOverlay::kAverageFrames; ++i)
        Frame(*overlay, host, 40);
    // The first of the thirty steps measures the 0 ms left by the step before the loop, so the
    // window holds that 0 and 29 intervals of 40. One more step pushes the 0 out.
    EXPECT_DOUBLE_EQ(overlay->GetAverageFrameMs(), (29 * 40.0 + 0.0) / 30.0);
    Frame(*overlay, host, 40);
    EXPECT_DOUBLE_EQ(overlay->GetAverageFrameMs(), 40.0);
    EXPECT_DOUBLE_EQ(overlay->GetFramesPerSecond(), 25.0);
    // The clock wrapping past 2^32 is still a 40 ms interval.
    host.SetTime(0xFFFFFFF0u);
    // Reset keeps the jump to the new time from counting as an interval. The second frame starts
    // at 0xFFFFFFF0 + 40, which wraps to 24, and 24 - 0xFFFFFFF0 in unsigned 32-bit arithmetic is
    // 40 again.
    overlay->Reset();
    Frame(*overlay, host, 40);
    Frame(*overlay, host, 40);
    EXPECT_DOUBLE_EQ(overlay->GetAverageFrameMs(), 40.0);
}

// A demo that describes more segments than the record holds.
class COverfullDemo : public CDemo {
public:
    void Start(CDemoHost&) override {}
    void Frame(CDemoHost&) override {}
    void DescribeOverlay(const CDemoHost&, COverlayRecord& record) const override
    {
        record.AddText("first");
        for (int i = 0; i < COverlayRecord::kMaxSegments + 3; ++i)
            record.AddSegment(CVector(0, 0, 0), CVector(1, 0, 0), CColor());
    }
};

TEST(TechniqueOverlay, DrawSaysHowMuchDidNotFit)
{
    CHeadlessHost host(nullptr, TestDemoMeshes());
    CRenderer renderer;  // draws nothing
    const auto overlay = std::make_unique<CTechniqueOverlay>();
    overlay->Reset();
    // No BeginFrame has run, so the timing line shows zeros. The demo's own line follows, and the
    // notice comes last, counting the 3 segments past kMaxSegments.
    overlay->Draw(renderer, COverfullDemo(), host);
    const COverlayRecord& record = overlay->GetRecord();
    ASSERT_EQ(record.GetTextLineCount(), 3);
    EXPECT_EQ(std::string(record.GetTextLine(0)), "frame 0.00 ms  0.0 fps");
    EXPECT_EQ(std::string(record.GetTextLine(1)), "first");
    EXPECT_EQ(std::string(record.GetTextLine(2)), "(3 more items than the overlay holds)");
    EXPECT_GT(overlay->GetTextPixelCount(), 0);
}

TEST(OverlayRecord, DropsWhatIsPastItsBoundsAndCutsLongLines)
{
    const auto record = std::make_unique<COverlayRecord>();
    const CVector a(0, 0, 0);
    const CVector b(1, 2, 3);
    for (int i = 0; i < COverlayRecord::kMaxSegments + 5; ++i)
        record->AddSegment(a, b, CColor(1, 2, 3));
    EXPECT_EQ(record->GetSegmentCount(), COverlayRecord::kMaxSegments);
    const std::string longLine(200, 'x');
    for (int i = 0; i < COverlayRecord::kMaxTextLines + 2; ++i)
        record->AddText("%d %s", i, longLine.c_str());
    EXPECT_EQ(record->GetTextLineCount(), COverlayRecord::kMaxTextLines);
    // The formatted line is 202 characters, "3 " and 200 times x; kMaxTextLength includes the
    // terminating zero, hence the - 1.
    EXPECT_EQ(std::strlen(record->GetTextLine(3)), static_cast<size_t>(COverlayRecord::kMaxTextLength - 1));
    EXPECT_EQ(std::string(record->GetTextLine(3)).substr(0, 3), "3 x");
    // Segments and text lines share one counter: 5 + 2 = 7.
    EXPECT_EQ(record->GetDroppedCount(), 7);
    record->Clear();
    EXPECT_EQ(record->GetSegmentCount(), 0);
    EXPECT_EQ(record->GetTextLineCount(), 0);
    EXPECT_EQ(record->GetDroppedCount(), 0);
    EXPECT_FALSE(record->HasCamera());
}

TEST(OverlayFont, EveryGlyphIsItsOwnAndOtherCharactersFallBack)
{
    // The round trip also proves the glyphs distinct: if two characters shared one, Recognize
    // could return only one of them and the other would fail.
    const std::string drawn = " ?0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.,:-+/()=%#_[]<>*'!";
    for (char c : drawn)
        EXPECT_EQ(COverlayFont::Recognize(COverlayFont::Glyph(c)), c) << c;
    EXPECT_EQ(COverlayFont::Glyph('q'), COverlayFont::Glyph('Q'));
    EXPECT_EQ(COverlayFont::Glyph('~'), COverlayFont::Glyph('?'));
    // Where char is signed this value is negative, so it must reach the fallback rather than index
    // a table directly.
    EXPECT_EQ(COverlayFont::Glyph('\x80'), COverlayFont::Glyph('?'));
    // Glyphs stay within their five columns.
    for (char c : drawn)
        for (int row = 0; row < COverlayFont::kGlyphHeight; ++row)
            EXPECT_EQ(COverlayFont::Glyph(c)[row] & ~0x1F, 0) << c;
}

}  // namespace
