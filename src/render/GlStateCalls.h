#pragma once

#include <cstdint>

#include "render/Renderer.h"

class CGlStateCache;

// The GL calls of the renderer interface's state codes and stencil operations, the same on
// the fixed-function pipeline and on shaders (OpenGL 1.x core state that OpenGL 3.3 core and
// OpenGL ES 3.0 kept).
namespace GlStateCalls {

// SetBlendMode: blending off for kBlendNone, on with the code's factors otherwise; false
// (nothing changed) for a code that is none of the blend codes.
bool SetBlendMode(CGlStateCache& state, int code);
// SetDepthFunc: kDepthLessEqual or kDepthAlways; other codes change nothing.
void SetDepthFunc(CGlStateCache& state, int code);
// Always passes; writes ref where drawn.
void StencilWrite(uint8_t ref);
// Passes where the stencil equals ref; keeps it.
void StencilEqual(uint8_t ref);
// Passes where equal to ref; increments (or decrements) where the depth test passes, and
// where it fails when alsoOnDepthFail.
void StencilCount(uint8_t ref, bool alsoOnDepthFail, bool increment);
void ColorWrite(bool on);
// The current context's vendor, renderer and version strings.
CRenderer::DriverNames CurrentDriverNames();

}  // namespace GlStateCalls
