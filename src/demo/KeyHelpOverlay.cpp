/*
 * Flips a help switch on new key presses and rebuilds the help text from the demo's lines on every
 * draw.
 */
#include "demo/KeyHelpOverlay.h"

#include "demo/Demo.h"
#include "demo/DemoHost.h"
#include "demo/TechniqueOverlay.h"

void CKeyHelpOverlay::Reset()
{
    m_on = false;
    m_toggle.Reset();
    m_text.Clear();
}

void CKeyHelpOverlay::BeginFrame(const CDemoHost& host)
{
    if (m_toggle.Sample(host.IsKeyDown(kToggleKey)))
        m_on = !m_on;
}

void CKeyHelpOverlay::Draw(CRenderer& renderer, const CDemo& demo, int top)
{
    m_text.Clear();
    const int left = CTechniqueOverlay::kTextLeft;
    m_text.AddLine(kCommonLine, left, top);
    // The array ends with a null pointer; top moves down first, so with top 4 the demo's first
    // line starts at 13.
    for (const char* const* line = demo.KeyHelp(); *line != nullptr; ++line) {
        top += COverlayFont::kLineHeight;
        m_text.AddLine(*line, left, top);
    }
    m_text.Draw(renderer, CTechniqueOverlay::kTextColour, CTechniqueOverlay::kShadowColour);
}
