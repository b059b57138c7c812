#pragma once

#include "math/ObjectFrame.h"
#include "render/Renderer.h"

// A renderer that draws nothing and allocates nothing but follows the camera the way a
// real one derives it from the model-view matrix: LoadIdentity resets it, ApplyCameraFrame
// sets it (callers turn by 180 degrees about y first), PushMatrix and PopMatrix save and
// restore it. Also keeps the front-face orientation, so mirrored passes can flip it.
class CViewTrackingRenderer : public CRenderer {
public:
    static constexpr int kMaxStack = 64;

    CViewTrackingRenderer();

    void PushMatrix() override;
    void PopMatrix() override;
    void LoadIdentity() override;
    void ApplyCameraFrame(const CObjectFrame* frame) override;
    CObjectFrame GetViewFrame() override { return m_view; }
    void SetFrontFaceClockwise(bool clockwise) override { m_clockwise = clockwise; }
    bool IsFrontFaceClockwise() override { return m_clockwise; }

    // Pushes not yet popped (negative after unbalanced pops).
    int GetStackDepth() const { return m_depth; }

private:
    CObjectFrame m_view;
    CObjectFrame m_stack[kMaxStack];
    int m_depth = 0;
    bool m_clockwise = true;
};
