#pragma once

class CDemo;
class CDemoHost;
class CTechniqueOverlay;

// The loop every demo button runs: returns at once while another demo runs; otherwise
// Start, enable "Stop", clear the stopped flag, then Frame and PumpFrame until stopped,
// then End. The technique overlay starts off; F2 toggles it (see CTechniqueOverlay).
void RunDemoLoop(CDemoHost& host, CDemo& demo);
// The same with a given overlay, reset at the start and detached at the end.
void RunDemoLoop(CDemoHost& host, CDemo& demo, CTechniqueOverlay& overlay);
