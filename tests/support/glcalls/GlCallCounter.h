#pragma once

// Counts the texture calls a test executable makes to GL. Linking GlCallCounter.cpp puts
// glBindTexture and glTexParameteri of the executable in front of the GL library's: each
// call is counted and passed on to the real function unchanged.
namespace GlCallCounter {

// glBindTexture calls made so far.
long long TextureBinds();
// glTexParameteri calls made so far.
long long TextureParameters();

}  // namespace GlCallCounter
