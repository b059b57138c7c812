#pragma once

#include "render/GlHeaders.h"

// What the renderer last set on the GL context: per texture unit whether 2D texturing is
// enabled, the bound texture with its wrap and filters, the environment mode and combine
// functions; the selected unit; blending, depth test, depth writes and depth function; the
// bound framebuffer; on the fixed pipeline the bound array buffer, the client arrays
// enabled, the client unit and the buffer the array pointers point into. Requests that
// match the known value issue no GL call, so drawing code may state what it needs for
// every primitive and the driver sees only real changes (a change of the selected unit
// alone ends the driver's batch of primitives).
//
// A state is unknown after Forget (and at construction) and the next request issues its call.
// Code that changes one of these states behind the cache, such as a texture upload, must
// tell it with ForgetUnitState or ForgetTexture; code that binds array buffers, enables
// client arrays or sets their pointers, with ForgetClientArrays.
class CGlStateCache {
public:
#if ORVANE_GL_FIXED_FUNCTION
    using ActiveTextureCall = PFNGLACTIVETEXTUREARBPROC;
    using BindFramebufferCall = PFNGLBINDFRAMEBUFFEREXTPROC;
#else
    using ActiveTextureCall = void (*)(GLenum unit);
    using BindFramebufferCall = void (*)(GLenum target, GLuint framebuffer);
#endif
    // Units whose state is kept; unit 2 is the highest the renderer touches.
    static constexpr int kUnits = 3;

    // activeTexture and bindFramebuffer are read at every call, so they may be fetched,
    // or cleared, after construction. Without activeTexture only unit 0 exists.
    CGlStateCache(const ActiveTextureCall& activeTexture, const BindFramebufferCall& bindFramebuffer);

    // Every state unknown.
    void Forget();
    // The selected unit's enable flag, binding and environment unknown (a texture upload
    // enables, binds and sets the mode on the selected unit).
    void ForgetUnitState();
    // The wrap and filters kept for texture name unknown on every unit.
    void ForgetTexture(GLuint name);

    // Makes unit the selected one; false (nothing issued) when it does not exist.
    bool SelectUnit(int unit);
#if ORVANE_GL_FIXED_FUNCTION
    // Enables or disables 2D texturing on unit; nothing for a unit that does not exist.
    void EnableTexture(int unit, bool on);
#endif
    // Binds name on unit with the wrap mode for S and T, linear magnification and the
    // minification filter; false when the unit does not exist.
    bool BindTexture(int unit, GLuint name, GLint wrap, GLint minFilter);
    // Binds name on unit without touching its parameters (0 unbinds).
    void BindTextureOnly(int unit, GLuint name);
#if ORVANE_GL_FIXED_FUNCTION
    // One texture-environment value (GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB, a source or an
    // operand) on unit.
    void TexEnv(int unit, GLenum name, GLint value);
#endif

    // Blending on or off, and its factors.
    void EnableBlend(bool on);
    void BlendFunc(GLenum source, GLenum destination);
    void EnableDepthTest(bool on);
    void DepthMask(bool on);
    // True when blending is on with the factors (source alpha, one minus source alpha),
    // which write a fragment of alpha 1 as it is. A state not known is read from GL once.
    bool IsSourceOverBlending();
    void DepthFunc(GLenum function);
    // Write-through forms for the renderer's public state operations: the call is issued
    // whatever is known, since a caller may have changed the state directly.
    void SetBlend(bool on);
    void SetBlendFunc(GLenum source, GLenum destination);
    void SetDepthTest(bool on);
    void SetDepthMask(bool on);
    void SetDepthFunc(GLenum function);

    // Binds framebuffer object name (0 = the window's); counts the binds issued.
    void BindFramebuffer(GLuint name);
    // Framebuffer binds issued since construction.
    long long FramebufferBinds() const { return framebufferBinds; }

    // Selected unit as known (-1 unknown).
    int SelectedUnit() const { return selectedUnit; }

#if ORVANE_GL_FIXED_FUNCTION
    // The entries of the array state, read at every call, so they may be fetched after
    // this is set. Without clientActiveTexture only unit 0 has a coordinate array; without
    // bindBuffer no buffer is bound.
    void UseArrayEntries(const PFNGLCLIENTACTIVETEXTUREARBPROC& clientActiveTexture,
                         const PFNGLBINDBUFFERARBPROC& bindBuffer);
    // Binds buffer name (0 = none) to GL_ARRAY_BUFFER; counts the binds issued.
    void BindArrayBuffer(GLuint name);
    // Array buffer binds issued since construction.
    long long ArrayBufferBinds() const { return arrayBufferBinds; }
    // Enables or disables GL_VERTEX_ARRAY or GL_COLOR_ARRAY.
    void EnableClientArray(GLenum array, bool on);
    // Enables or disables the texture-coordinate array of unit; false (nothing issued)
    // when the unit has no coordinate array.
    bool EnableTexCoordArray(int unit, bool on);
    // Makes unit the client unit of glTexCoordPointer; false when it does not exist.
    bool SelectClientUnit(int unit);
    // True when the array pointers are not known to point into buffer name: the caller
    // then sets them, with name bound, and from then on they are known to.
    bool RepointArrays(GLuint name);
    // The array buffer, the client arrays, the client unit and the pointers unknown.
    void ForgetClientArrays();
#endif

private:
    // Texture-environment values kept per unit, in this order.
    static constexpr int kEnvValues = 15;
    static constexpr GLint kUnknown = -1;

    struct Unit {
        GLint enabled;  // 0, 1 or kUnknown
        GLint bound;    // texture name or kUnknown
        GLint wrap;     // of the bound texture, as set through this cache
        GLint minFilter;
        GLint env[kEnvValues];
    };

    static void ForgetUnit(Unit& unit);
#if ORVANE_GL_FIXED_FUNCTION
    static int EnvSlot(GLenum name);
#endif
    void Issue(GLenum capability, bool on);

    const ActiveTextureCall& activeTexture;
    const BindFramebufferCall& bindFramebuffer;
    Unit units[kUnits];
    int selectedUnit = kUnknown;
    GLint blend = kUnknown;
    GLint blendSource = kUnknown;
    GLint blendDestination = kUnknown;
    GLint depthTest = kUnknown;
    GLint depthMask = kUnknown;
    GLint depthFunc = kUnknown;
    GLint framebuffer = kUnknown;
    long long framebufferBinds = 0;
#if ORVANE_GL_FIXED_FUNCTION
    const PFNGLCLIENTACTIVETEXTUREARBPROC* clientActiveTexture = nullptr;
    const PFNGLBINDBUFFERARBPROC* bindBuffer = nullptr;
    GLint arrayBuffer = kUnknown;
    long long arrayBufferBinds = 0;
    GLint vertexArray = kUnknown;
    GLint colourArray = kUnknown;
    GLint texCoordArrays[kUnits];
    int clientUnit = kUnknown;
    GLint pointedBuffer = kUnknown;
#endif
};
