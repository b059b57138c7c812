#include "ViewTrackingRenderer.h"

namespace {

CObjectFrame Identity()
{
    CObjectFrame frame;
    frame.axis0 = CVector(1, 0, 0);
    frame.axis1 = CVector(0, 1, 0);
    frame.axis2 = CVector(0, 0, 1);
    frame.position = CVector(0, 0, 0);
    return frame;
}

} // namespace

CViewTrackingRenderer::CViewTrackingRenderer() : m_view(Identity()) {}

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

void CViewTrackingRenderer::LoadIdentity() { m_view = Identity(); }

void CViewTrackingRenderer::ApplyCameraFrame(const CObjectFrame* frame) { m_view = *frame; }
