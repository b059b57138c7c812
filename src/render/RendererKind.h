#pragma once

// Which renderer draws: the fixed-function OpenGL one (the default) or the one on shaders.
enum class ERendererKind { kFixed, kShader };

// "fixed" or "shader" into kind; false (kind untouched) for any other name.
bool ParseRendererKind(const char* name, ERendererKind& kind);
const char* RendererKindName(ERendererKind kind);
