#include "render/Renderer.h"

CRenderer* g_renderer = nullptr;
