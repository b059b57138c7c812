#pragma once

#include "demo/KeyPress.h"
#include "demo/OverlayText.h"

class CDemo;
class CDemoHost;
class CRenderer;

// The key help: F1 switches it on and off while a demo runs. Once on, it draws after the
// demo's frame (and below the technique overlay's text when that is on too), in the
// technique overlay's font and colours, the keys of every demo and the demo's own keys
// and mouse actions (CDemo::KeyHelp). It changes no demo state; while off it draws nothing.
class CKeyHelpOverlay {
public:
    static constexpr int kToggleKey = 112;   // virtual-key code of F1
    // The line every demo's help starts with.
    static constexpr const char* kCommonLine = "F1: this help   F2: technique overlay";

    // Off: the state every run starts in.
    void Reset();
    // Once per frame before the demo's: a new press of F1 toggles the help.
    void BeginFrame(const CDemoHost& host);
    bool IsOn() const { return m_on; }

    // The common line and the demo's lines, the first line's top top view pixels below
    // the view's top edge.
    void Draw(CRenderer& renderer, const CDemo& demo, int top);
    int GetTextPixelCount() const { return m_text.GetPixelCount(); }

private:
    bool m_on = false;
    CKeyPress m_toggle;
    COverlayText m_text;
};
