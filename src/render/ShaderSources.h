#pragma once

// The shader renderer's one set of shader sources, written in the common subset of GLSL
// 3.30 core and GLSL ES 3.00. A program is the version line, the defines of its variant
// and then these texts.
namespace ShaderSources {

// "#version 330 core" or "#version 300 es", with a newline.
const char* VersionLine(bool es);
const char* Vertex();
const char* Fragment();

}  // namespace ShaderSources
