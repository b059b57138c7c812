#pragma once

// Counts the texture, client-array and immediate-mode vertex calls a test executable makes
// to GL. Linking GlCallCounter.cpp puts glBindTexture, glTexParameteri,
// glEnableClientState, glDisableClientState, the array pointer calls and glVertex3f of the
// executable in front of the GL library's: each call is counted and passed on to the real
// function unchanged.
namespace GlCallCounter {

// glBindTexture calls made so far.
long long TextureBinds();
// glTexParameteri calls made so far.
long long TextureParameters();
// glEnableClientState and glDisableClientState calls made so far.
long long ClientArraySwitches();
// glVertexPointer, glColorPointer and glTexCoordPointer calls made so far.
long long ArrayPointers();
// glVertex3f calls made so far (corners sent one by one).
long long ImmediateVertices();

}  // namespace GlCallCounter
