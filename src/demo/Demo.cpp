/*
 * Finishes a demo's frame by drawing whichever attached overlays are on, then presenting, and
 * supplies the default key list.
 */
#include "demo/Demo.h"

#include "demo/KeyHelpOverlay.h"
#include "demo/TechniqueOverlay.h"
#include "render/Renderer.h"

void CDemo::PresentFrame(const CDemoHost& host, CRenderer& renderer) const
{
    int keyHelpTop = CTechniqueOverlay::kTextTop;
    if (m_overlay != nullptr && m_overlay->IsOn()) {
        m_overlay->Draw(renderer, *this, host);
        // Must follow Draw's text, so the key help starts one line below it.
        keyHelpTop = m_overlay->GetTextBottom() + COverlayFont::kLineHeight;
    }
    if (m_keyHelp != nullptr && m_keyHelp->IsOn())
        m_keyHelp->Draw(renderer, *this, keyHelpTop);
    renderer.Present();
}

const char* const* CDemo::KeyHelp() const
{
    // Static, so the returned pointer outlives the call.
    static const char* const kNoKeys[] = {nullptr};
    return kNoKeys;
}
