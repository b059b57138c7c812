#pragma once

#include "render/ShaderGl.h"

// The shader renderer's programs: one variant per way of combining the vertex colour with
// the textures of units 0 and 1, per unit sampled against a black border and with or
// without the user clip plane, each built on first use from the one source set. Tracks the program in use and, per program, which
// matrices and clip plane it was last given, so that uniforms are set only when they change.
class CShaderPrograms {
public:
    // How a fragment is made (the fragment shader's COMBINE numbers).
    enum ECombine {
        kColour = 0,                // the vertex colour
        kTexture = 1,               // colour times texture 0
        kAlphaTexture = 2,          // colour with its alpha times texture 0's
        kTextureLightmap = 3,       // colour times texture 0 times lightmap 1, alpha of 0
        kAlphaTextureLightmap = 4,  // colour times lightmap 1, alpha times texture 0's
        kSecondTexture = 5,         // colour times texture 1
        kShape = 6,                 // colour times texture 0's alpha, the colour's alpha
        kShapeBetween = 7,          // colour times the alpha of 0 blended toward 1's
        kMask = 8,                  // the colour where texture 0 is set
        kCombineCount = 9,
    };

    // What a program is given before drawing: the serial numbers of the matrices and
    // clip plane (a program given the same numbers keeps its uniforms).
    struct Uniforms {
        const float* modelViewProjection;
        const float* modelView;
        const float* clipPlane;
        unsigned matrixSerial;
        unsigned clipSerial;
    };

    // The version line of every program (GLSL ES 3.00 when es).
    void SetLanguage(bool es) { m_es = es; }
    // Makes the variant the one in use with the uniforms; false when it cannot be built.
    bool Use(ECombine combine, bool border0, bool border1, bool clip, const Uniforms& uniforms);
    // Deletes every program (with the context current); forgets the one in use.
    void Release();
    // Forgets which program is in use and what each was given (GL state changed behind).
    void Forget();

private:
    static constexpr int kVariants = kCombineCount * 8;

    struct Program {
        GLuint name = 0;
        bool failed = false;
        GLint modelViewProjection = -1;
        GLint modelView = -1;
        GLint clipPlane = -1;
        unsigned matrixSerial = 0;
        unsigned clipSerial = 0;
    };

    bool Build(Program& program, int combine, bool border0, bool border1, bool clip);

    Program m_programs[kVariants];
    GLuint m_inUse = 0;
    bool m_es = false;
};
