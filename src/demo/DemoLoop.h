#pragma once

class CDemo;
class CDemoHost;
class CTechniqueOverlay;

// The loop every demo button runs: returns at once while another demo runs; otherwise
// Start, enable "Stop", clear the stopped flag, then Frame and PumpFrame until stopped,
// then End. The technique overlay and the key help start off; F2 toggles the one (see
// CTechniqueOverlay), F1 the other (see CKeyHelpOverlay).
void RunDemoLoop(CDemoHost& host, CDemo& demo);
// The same with a given overlay, reset at the start and detached at the end.
void RunDemoLoop(CDemoHost& host, CDemo& demo, CTechniqueOverlay& overlay);
