/*
 * The view lives in one frame and its saves in a fixed array, while the depth counts on outside
 * the array: a 65th push stores nothing and its pop leaves the view unchanged.
 */
#include "ViewTrackingRenderer.h"

CViewTrackingRenderer::CViewTrackingRenderer() : m_view(IdentityFrameAt(CVector(0, 0, 0))) {}

void CViewTrackingRenderer::PushMatrix()
{
    if (m_depth >= 0 && m_depth < kMaxStack)
        m_stack[m_depth] = m_view;
    ++m_depth;
}

void CViewTrackingRenderer::PopMatrix()
{
    --m_depth;
    if (m_depth >= 0 && m_depth < kMaxStack)
        m_view = m_stack[m_depth];
}

void CViewTrackingRenderer::LoadIdentity() { m_view = IdentityFrameAt(CVector(0, 0, 0)); }

void CViewTrackingRenderer::ApplyCameraFrame(const CObjectFrame* frame) { m_view = *frame; }
