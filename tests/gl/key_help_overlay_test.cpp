#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "OverlayTextReader.h"
#include "app/DemoCatalog.h"
#include "demo/Demo.h"
#include "demo/DemoLoop.h"
#include "demo/HeadlessHost.h"
#include "demo/KeyHelpOverlay.h"
#include "demo/OverlayFont.h"
#include "demo/TechniqueOverlay.h"
#include "TestDemoMeshes.h"

namespace {

constexpr int kWidth = 622;   // the dialog's view
constexpr int kHeight = 427;
constexpr int kFrames = 6;
constexpr int kF1 = CKeyHelpOverlay::kToggleKey;
constexpr int kF2 = CTechniqueOverlay::kToggleKey;

// The last frame of a run of demo `index`, in the demo loop with each key in presses
// down at its pump and up at the next; with inLoop false, the demo's own steps with no
// overlay at all. top is where the key help's first line starts on that frame.
struct CRun {
    std::vector<uint8_t> rgba;
    int keyHelpTop = CTechniqueOverlay::kTextTop;
};

CRun RunDemo(int index, bool inLoop, const std::vector<std::pair<int, int>>& presses = {})
{
    CGlTestContext gl(kWidth, kHeight);
    CHeadlessHost host(&gl.Renderer(), TestDemoMeshes());
    for (const auto& press : presses) {
        const int key = press.second;
        host.At(press.first, [key](CHeadlessHost& h) { h.SetKey(key, true); });
        host.At(press.first + 1, [key](CHeadlessHost& h) { h.SetKey(key, false); });
    }
    host.StopAfterFrames(kFrames);
    const std::unique_ptr<CDemo> demo = CDemoCatalog::Get(index).create();
    const auto overlay = std::make_unique<CTechniqueOverlay>();
    CRun run;
    host.At(kFrames - 1, [&](CHeadlessHost&) {
        run.rgba = gl.ReadRgba();
        if (overlay->IsOn())
            run.keyHelpTop = overlay->GetTextBottom() + COverlayFont::kLineHeight;
    });
    if (inLoop) {
        RunDemoLoop(host, *demo, *overlay);
        return run;
    }
    demo->Start(host);
    host.EnableStopButton(true);
    host.SetStopped(false);
    while (!host.IsStopped()) {
        demo->Frame(host);
        host.PumpFrame();
    }
    demo->End(host);
    return run;
}

// text as the overlay's font shows it: in capitals.
std::string AsShown(const std::string& text)
{
    std::string shown = text;
    for (char& c : shown)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return shown;
}

// The lines the key help of demo `index` shows, the common one first.
std::vector<std::string> HelpLines(int index)
{
    std::vector<std::string> lines = {CKeyHelpOverlay::kCommonLine};
    const std::unique_ptr<CDemo> demo = CDemoCatalog::Get(index).create();
    for (const char* const* line = demo->KeyHelp(); *line != nullptr; ++line)
        lines.push_back(*line);
    return lines;
}

TEST(KeyHelpOverlay, OffLeavesEveryFrameAsItWasDrawnWithoutIt)
{
    for (int index = 0; index < CDemoCatalog::kCount; ++index) {
        SCOPED_TRACE(CDemoCatalog::Get(index).name);
        const CRun plain = RunDemo(index, false);
        EXPECT_TRUE(plain.rgba == RunDemo(index, true).rgba);
        // Switched on and off again: the frame after is as if it had never been on.
        EXPECT_TRUE(plain.rgba == RunDemo(index, true, {{1, kF1}, {3, kF1}}).rgba);
    }
}

TEST(KeyHelpOverlay, OnShowsTheDemosKeysInTheOverlayFontAndChangesNothingElse)
{
    for (int index = 0; index < CDemoCatalog::kCount; ++index) {
        SCOPED_TRACE(CDemoCatalog::Get(index).name);
        const std::vector<std::string> lines = HelpLines(index);
        ASSERT_GE(lines.size(), 2u) << "a demo without key help";
        const CRun plain = RunDemo(index, false);
        // Alone at the top, and below the technique overlay's text when that is on too.
        for (const std::vector<std::pair<int, int>>& presses :
             {std::vector<std::pair<int, int>>{{1, kF1}}, std::vector<std::pair<int, int>>{{1, kF1}, {2, kF2}}}) {
            const CRun on = RunDemo(index, true, presses);
            EXPECT_EQ(on.keyHelpTop == CTechniqueOverlay::kTextTop, presses.size() == 1);
            for (size_t i = 0; i < lines.size(); ++i) {
                const int top = on.keyHelpTop + static_cast<int>(i) * COverlayFont::kLineHeight;
                EXPECT_EQ(COverlayTextReader::Read(on.rgba, kWidth, kHeight, CTechniqueOverlay::kTextLeft, top,
                                                   static_cast<int>(lines[i].size())),
                          AsShown(lines[i]));
            }
            if (presses.size() > 1)
                continue;
            // Every changed pixel is text or its shadow, all within the lines' box.
            const int right = CTechniqueOverlay::kTextLeft + 80 * COverlayFont::kAdvance + 1;
            const int bottom = CTechniqueOverlay::kTextTop + static_cast<int>(lines.size()) * COverlayFont::kLineHeight;
            int changed = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const size_t i = 4 * (static_cast<size_t>(kHeight - 1 - y) * kWidth + x);
                    if (on.rgba[i] == plain.rgba[i] && on.rgba[i + 1] == plain.rgba[i + 1] &&
                        on.rgba[i + 2] == plain.rgba[i + 2])
                        continue;
                    ++changed;
                    const uint8_t* p = &on.rgba[i];
                    const CColor& ink = CTechniqueOverlay::kTextColour;
                    const CColor& shadow = CTechniqueOverlay::kShadowColour;
                    const bool inked = (p[0] == ink.r && p[1] == ink.g && p[2] == ink.b) ||
                                       (p[0] == shadow.r && p[1] == shadow.g && p[2] == shadow.b);
                    EXPECT_TRUE(inked && x <= right && y <= bottom) << x << ", " << y;
                }
            EXPECT_GT(changed, 100);
        }
    }
}

TEST(KeyHelpOverlay, EveryLineFitsTheView)
{
    for (int index = 0; index < CDemoCatalog::kCount; ++index)
        for (const std::string& line : HelpLines(index))
            EXPECT_LE(CTechniqueOverlay::kTextLeft + static_cast<int>(line.size()) * COverlayFont::kAdvance, kWidth)
                << line;
}

}  // namespace
