#pragma once

// What the engine did for one frame, for measurement: the demo's portal traversal (zero
// for demos without one) and the renderer's share of the frame.
struct CFrameCounts {
    long long sectorsVisited = 0;    // visit-list entries over the frame's passes
    long long walks = 0;             // sectors walked, each with one view volume
    long long mirrorPasses = 0;      // mirror reflections drawn, nested ones included
    long long lightPasses = 0;       // lit lightmaps drawn into the render target
    long long framebufferBinds = 0;
    long long drawCalls = 0;
};
