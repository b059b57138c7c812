#include "render/ShaderSources.h"

const char* ShaderSources::VersionLine(bool es) { return es ? "#version 300 es\n" : "#version 330 core\n"; }

// Positions through the model-view-projection matrix; the eye-space distance to the user
// clip plane goes to the fragments (a plane of (0, 0, 0, 1) keeps everything). Points
// are one pixel wide.
const char* ShaderSources::Vertex()
{
    return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aCoord0;
layout(location = 3) in vec2 aCoord1;
uniform mat4 uModelViewProjection;
uniform mat4 uModelView;
uniform vec4 uClipPlane;
out vec4 vColour;
out vec2 vCoord0;
out vec2 vCoord1;
out float vClipDistance;
void main()
{
    vec4 position = vec4(aPosition, 1.0);
    gl_Position = uModelViewProjection * position;
    // A corner on the eye plane (clip w within 1e-4 of 0) is kept that far off it: it is
    // outside the near plane either way, and rasterisers clip such a corner differently
    // (SwiftShader drew parts of a polygon with a corner at w = 5e-7 in front of nearer
    // surfaces, where llvmpipe clips them away).
    if (abs(gl_Position.w) < 1.0e-4)
        gl_Position.w = gl_Position.w < 0.0 ? -1.0e-4 : 1.0e-4;
    vClipDistance = dot(uClipPlane, uModelView * position);
    vColour = aColour;
    vCoord0 = aCoord0;
    vCoord1 = aCoord1;
    gl_PointSize = 1.0;
}
)";
}

// COMBINE picks how the vertex colour and the textures of units 0 and 1 make the
// fragment (the numbers of CShaderPrograms::ECombine). BORDER0 / BORDER1: the unit's
// texture is sampled as if clamped against a black border (its object clamps to the
// edge; the weight of the texels outside is taken off). The mask (8) is a one-channel
// texture: fragments where it is 0.5 or less are not drawn.
const char* ShaderSources::Fragment()
{
    return R"(
precision highp float;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
in vec4 vColour;
in vec2 vCoord0;
in vec2 vCoord1;
in float vClipDistance;
layout(location = 0) out vec4 fragColour;

float InsideWeight(float coordinate, float size)
{
    return clamp(coordinate * size + 0.5, 0.0, 1.0) * clamp((1.0 - coordinate) * size + 0.5, 0.0, 1.0);
}

vec4 SampleClamped(sampler2D unit, vec2 coordinate)
{
    vec2 size = vec2(textureSize(unit, 0));
    vec2 c = clamp(coordinate, 0.0, 1.0);
    return texture(unit, c) * (InsideWeight(c.x, size.x) * InsideWeight(c.y, size.y));
}

vec4 Unit0()
{
#if BORDER0
    return SampleClamped(uTexture0, vCoord0);
#else
    return texture(uTexture0, vCoord0);
#endif
}

vec4 Unit1()
{
#if BORDER1
    return SampleClamped(uTexture1, vCoord1);
#else
    return texture(uTexture1, vCoord1);
#endif
}

void main()
{
#if CLIP
    if (vClipDistance < 0.0)
        discard;
#endif
    vec4 c = vColour;
#if COMBINE == 1
    c = c * Unit0();
#elif COMBINE == 2
    c.a = c.a * Unit0().a;
#elif COMBINE == 3
    vec4 t = Unit0();
    c = vec4(c.rgb * t.rgb * Unit1().rgb, t.a * c.a);
#elif COMBINE == 4
    c = vec4(c.rgb * Unit1().rgb, Unit0().a * c.a);
#elif COMBINE == 5
    c = Unit1() * c;
#elif COMBINE == 6
    c = vec4(Unit0().a * c.rgb, c.a);
#elif COMBINE == 7
    vec4 second = Unit1();
    float shape = second.a * c.a + Unit0().a * (1.0 - c.a);
    c = vec4(shape * c.rgb, second.a);
#elif COMBINE == 8
    if (Unit0().r <= 0.5)
        discard;
#endif
    fragColour = c;
}
)";
}
