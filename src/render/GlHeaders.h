#pragma once

// The GL declarations of the files shared by both renderers: OpenGL ES 3.0 (WebGL 2) in a
// WebAssembly build, the desktop OpenGL headers otherwise. ORVANE_GL_FIXED_FUNCTION is 1
// where the fixed-function pipeline exists (desktop OpenGL) and 0 on OpenGL ES, where
// only the shader renderer is built.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define ORVANE_GL_FIXED_FUNCTION 0
#else
#include <GL/gl.h>
#include <GL/glext.h>
#define ORVANE_GL_FIXED_FUNCTION 1
#endif
