#pragma once

#include <GL/gl.h>

class CGlStateCache;

// One texture unit's combine functions (texture environment mode combine) for colour
// and alpha. Each function takes as many arguments as its mode needs: replace 1,
// modulate 2, interpolate 3 (arg0 * arg2 + arg1 * (1 - arg2)).
class CTextureCombine {
public:
    struct Function {
        GLenum mode;         // GL_REPLACE, GL_MODULATE or GL_INTERPOLATE
        GLenum sources[3];   // GL_TEXTURE, GL_TEXTUREn, GL_PRIMARY_COLOR, GL_PREVIOUS
        GLenum operands[3];  // GL_SRC_COLOR or GL_SRC_ALPHA
    };

    Function colour;
    Function alpha;

    // Sets environment mode combine and both functions on unit, through the state cache.
    void Apply(CGlStateCache& state, int unit) const;
};
