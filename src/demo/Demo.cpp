/*
 * Completes a demo's drawn frame and presents it.
 */
#include "demo/Demo.h"

#include "demo/TechniqueOverlay.h"
#include "render/Renderer.h"

void CDemo::PresentFrame(const CDemoHost& host, CRenderer& renderer) const
{
    // Null before RunDemoLoop attaches one and again after End.
    if (m_overlay != nullptr && m_overlay->IsOn())
        m_overlay->Draw(renderer, *this, host);
    renderer.Present();
}
