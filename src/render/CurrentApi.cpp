/*
 * Reads g_renderer on each call, so the answer follows a renderer change.
 */
#include "render/CurrentApi.h"

#include "render/Renderer.h"
#include "render/RendererCodes.h"

int CurrentApiType() { return g_renderer ? g_renderer->GetApiType() : kApiNone; }
