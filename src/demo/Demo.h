#pragma once

class CDemoHost;

// One demo: it owns its scene. The shared loop calls Start once, Frame for every frame
// (simulate and draw one frame; the loop pumps messages after it) and End once.
class CDemo {
public:
    virtual ~CDemo() {}

    // Builds the scene and shows the demo's texts; runs before Stop is enabled.
    virtual void Start(CDemoHost& host) = 0;
    virtual void Frame(CDemoHost& host) = 0;
    virtual void End(CDemoHost& /*host*/) {}
};
