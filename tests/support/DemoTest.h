#pragma once

#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "TestDemoMeshes.h"
#include "demo/HeadlessHost.h"
#include "demo/DemoLoop.h"

// Fixture of a headless demo run: an offscreen context of Width x Height, a host drawing
// into it and the demo, run through the shared demo loop.
template <class Demo, int Width, int Height>
class CDemoTest : public ::testing::Test {
protected:
    CGlTestContext m_gl{Width, Height};
    CHeadlessHost m_host{&m_gl.Active(), TestDemoMeshes()};
    Demo m_demo;

    // Runs the demo (once more) until this many further frames have been pumped.
    void Run(int frames)
    {
        m_host.StopAfterFrames(m_host.GetFramesPumped() + frames);
        RunDemoLoop(m_host, m_demo);
    }
};
