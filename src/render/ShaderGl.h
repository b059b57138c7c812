#pragma once

// OpenGL 3.3 core / OpenGL ES 3.0 declarations for the shader renderer: the ES 3 header
// in a WebAssembly build, the desktop header with prototypes otherwise.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
