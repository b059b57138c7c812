#pragma once

#include <cstdint>

#include "demo/KeyPress.h"
#include "demo/OverlayRecord.h"
#include "demo/OverlayText.h"
#include "math/Color.h"

class CDemo;
class CDemoHost;
class CRenderer;

// The view that shows how a demo's technique works: F2 switches it on and off while a
// demo runs. Once on, it draws after the demo's frame, before it is presented: the
// demo's segments (COverlayRecord) and text lines, under a first line with the frame time
// and frames per second averaged over the last frames. It reads the demo and changes no
// demo state; while off it draws nothing at all.
class CTechniqueOverlay {
public:
    static constexpr int kToggleKey = 113;  // virtual-key code of F2
    static constexpr int kAverageFrames = 30;
    // Top-left corner of the first text line, in view pixels from the top-left corner.
    static constexpr int kTextLeft = 4;
    static constexpr int kTextTop = 4;

    // Off, with no frame times: the state every run starts in.
    void Reset();
    // Once per frame before the demo's: a new press of F2 (down now, up at the previous
    // frame of the run) toggles the overlay; the time since the previous frame joins the
    // average.
    void BeginFrame(CDemoHost& host);
    bool IsOn() const { return m_on; }
    void SetOn(bool on) { m_on = on; }

    // Fills the record from the frame line and the demo's description, then draws it.
    void Draw(CRenderer& renderer, const CDemo& demo, const CDemoHost& host);

    // Milliseconds per frame over the last kAverageFrames frames; 0 before two frames.
    double GetAverageFrameMs() const;
    // 1000 / GetAverageFrameMs(); 0 while the average is 0.
    double GetFramesPerSecond() const;
    // What the last Draw drew.
    const COverlayRecord& GetRecord() const { return m_record; }
    int GetTextPixelCount() const { return m_text.GetPixelCount(); }
    // View pixels from the top to just below the last text line the last Draw drew.
    int GetTextBottom() const { return kTextTop + m_record.GetTextLineCount() * COverlayFont::kLineHeight; }

    static const CColor kTextColour;
    static const CColor kShadowColour;

private:
    bool m_on = false;
    CKeyPress m_toggle;
    bool m_hasPreviousTime = false;
    uint32_t m_previousTime = 0;
    uint32_t m_frameMs[kAverageFrames] = {};
    int m_frameCount = 0;   // samples held, up to kAverageFrames
    int m_nextSample = 0;
    uint64_t m_frameMsSum = 0;
    COverlayRecord m_record;
    COverlayText m_text;
};
