#pragma once

class CDemo;
class CDemoHost;

// The loop every demo button runs: returns at once while another demo runs; otherwise
// Start, enable "Stop", clear the stopped flag, then Frame and PumpFrame until stopped,
// then End.
void RunDemoLoop(CDemoHost& host, CDemo& demo);
