#pragma once

// What a renderer has issued since it was made, for measurement: a frame's share is the
// difference of two readings.
struct CRenderCounts {
    long long lightPasses = 0;       // lit lightmaps drawn into the render target
    long long framebufferBinds = 0;  // framebuffer bindings issued to GL
    long long drawCalls = 0;         // primitives sent (one glBegin/glEnd each)
};
