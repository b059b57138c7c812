#pragma once

#include "OrvaneSession.h"
#include "TraceSnapshot.h"

// What a session on a display without usable OpenGL must show: the one message (message
// box and standard error), demo buttons and view clicks that start nothing, and a clean
// close. start is the state traced right after the program came up.
void ExpectNoDemoStartsWithoutOpenGl(COrvaneSession& session, const CTraceSnapshot& start);
