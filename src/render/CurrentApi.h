#pragma once

// The API kind (a kApi code of RendererCodes.h) of the program's renderer, g_renderer;
// kApiNone when there is none. Code that holds API objects, such as textures, asks it
// without depending on the renderer interface.
int CurrentApiType();
