#pragma once

// OpenGL 3.3 core / OpenGL ES 3.0 declarations for the shader renderer: the ES 3 header
// in a WebAssembly build, the desktop header with prototypes otherwise.
#ifndef __EMSCRIPTEN__
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#endif
#include "render/GlHeaders.h"
