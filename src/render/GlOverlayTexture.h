#pragma once

#include "render/GlHeaders.h"

// A new texture name for the overlay's mask of a viewWidth x viewHeight view, with the
// mask texture's size (COverlayMask::TextureSize under the context's GL_MAX_TEXTURE_SIZE)
// in width and height. False, with nothing made or written, for an empty view or a context
// that gives no maximum. The caller binds the name and gives the texture its format.
bool GenOverlayTexture(int viewWidth, int viewHeight, GLuint& texture, int& width, int& height);
