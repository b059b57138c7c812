/*
 * Defines the global renderer pointer, null until a renderer is set.
 */
#include "render/Renderer.h"

CRenderer* g_renderer = nullptr;

int CurrentApiType() { return g_renderer ? g_renderer->GetApiType() : 0; }
