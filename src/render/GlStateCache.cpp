/*
 * Keeps a copy of the GL state it sets and leaves out calls that would repeat a value already in
 * place. A setter compares its argument with the copy, selects the texture unit where the state
 * belongs to one, issues the call and stores the new value. The copy holds only while changes go
 * through here: after code that changes GL directly, a Forget function must mark the values
 * unknown, which makes the next setter issue its call.
 */
#include "render/GlStateCache.h"

namespace {

#if ORVANE_GL_FIXED_FUNCTION
// A name's index is its slot in a unit's env, as EnvSlot finds it: GL_COMBINE_RGB is slot 1. A
// name added here needs kEnvValues raised with it.
constexpr GLenum kEnvNames[] = {
    GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB,     GL_COMBINE_ALPHA,   GL_SOURCE0_RGB,     GL_SOURCE1_RGB,
    GL_SOURCE2_RGB,      GL_SOURCE0_ALPHA,   GL_SOURCE1_ALPHA,   GL_SOURCE2_ALPHA,   GL_OPERAND0_RGB,
    GL_OPERAND1_RGB,     GL_OPERAND2_RGB,    GL_OPERAND0_ALPHA,  GL_OPERAND1_ALPHA,  GL_OPERAND2_ALPHA,
};
#endif

// The blend factors' state names (OpenGL ES has only the separate RGB ones).
#if ORVANE_GL_FIXED_FUNCTION
constexpr GLenum kBlendSourceName = GL_BLEND_SRC;
constexpr GLenum kBlendDestinationName = GL_BLEND_DST;
#else
constexpr GLenum kBlendSourceName = GL_BLEND_SRC_RGB;
constexpr GLenum kBlendDestinationName = GL_BLEND_DST_RGB;
#endif

}  // namespace

CGlStateCache::CGlStateCache(const ActiveTextureCall& activeTexture_, const BindFramebufferCall& bindFramebuffer_)
    : activeTexture(activeTexture_), bindFramebuffer(bindFramebuffer_)
{
#if ORVANE_GL_FIXED_FUNCTION
    static_assert(sizeof(kEnvNames) / sizeof(kEnvNames[0]) == kEnvValues, "one slot per environment value");
#endif
    Forget();
}

void CGlStateCache::Forget()
{
    for (Unit& unit : units)
        ForgetUnit(unit);
    selectedUnit = kUnknown;
    blend = blendSource = blendDestination = kUnknown;
    depthTest = depthMask = depthFunc = kUnknown;
    framebuffer = kUnknown;
#if ORVANE_GL_FIXED_FUNCTION
    ForgetClientArrays();
#endif
}

#if ORVANE_GL_FIXED_FUNCTION
void CGlStateCache::ForgetClientArrays()
{
    arrayBuffer = vertexArray = colourArray = kUnknown;
    for (GLint& array : texCoordArrays)
        array = kUnknown;
    clientUnit = kUnknown;
    pointedBuffer = kUnknown;
}
#endif

// For use after outside code changed only the selected unit's state. The selection itself stays as
// recorded, so code that switches units needs Forget instead.
void CGlStateCache::ForgetUnitState()
{
    if (selectedUnit < 0) {
        // Unknown selection: any unit may have been touched.
        for (Unit& unit : units)
            ForgetUnit(unit);
        return;
    }
    ForgetUnit(units[selectedUnit]);
}

void CGlStateCache::ForgetUnit(Unit& unit)
{
    unit.enabled = kUnknown;
    unit.bound = kUnknown;
    unit.wrap = kUnknown;
    unit.minFilter = kUnknown;
    for (GLint& value : unit.env)
        value = kUnknown;
}

// Keeps the binding and drops only the parameters, so the next BindTexture of name sets them again
// without rebinding.
void CGlStateCache::ForgetTexture(GLuint name)
{
    for (Unit& unit : units)
        if (unit.bound == static_cast<GLint>(name)) {
            unit.wrap = kUnknown;
            unit.minFilter = kUnknown;
        }
}

// Without the activeTexture entry only unit 0 can be used and no selection is recorded.
bool CGlStateCache::SelectUnit(int unit)
{
    if (unit < 0 || unit >= kUnits)
        return false;
    if (!activeTexture)
        return unit == 0;
    if (selectedUnit != unit) {
        activeTexture(GL_TEXTURE0 + unit);
        selectedUnit = unit;
    }
    return true;
}

#if ORVANE_GL_FIXED_FUNCTION
void CGlStateCache::EnableTexture(int unit, bool on)
{
    if (unit < 0 || unit >= kUnits || units[unit].enabled == static_cast<GLint>(on))
        return;
    if (!SelectUnit(unit))
        return;
    Issue(GL_TEXTURE_2D, on);
    units[unit].enabled = on;
}
#endif

bool CGlStateCache::BindTexture(int unit, GLuint name, GLint wrap, GLint minFilter)
{
    // Done even when nothing below changes: on true the unit is the active one, and later texture
    // calls act on name.
    if (!SelectUnit(unit))
        return false;
    Unit& u = units[unit];
    if (u.bound != static_cast<GLint>(name)) {
        glBindTexture(GL_TEXTURE_2D, name);
        u.bound = static_cast<GLint>(name);
        // The stored parameters were those of the previous texture; unknown, they make the test
        // below set them for this one.
        u.wrap = kUnknown;
        u.minFilter = kUnknown;
    }
    if (u.wrap != wrap || u.minFilter != minFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        // The parameters belong to the texture: other units holding it now have them too.
        for (Unit& other : units)
            if (other.bound == u.bound) {
                // With one texture on units 0 and 1, a wrap set through unit 0 is recorded for
                // both, and asking the same of unit 1 sets nothing.
                other.wrap = wrap;
                other.minFilter = minFilter;
            }
    }
    return true;
}

// Leaves the texture's parameters alone and marks them unknown on a new binding, so a later
// BindTexture sets them.
void CGlStateCache::BindTextureOnly(int unit, GLuint name)
{
    if (!SelectUnit(unit))
        return;
    Unit& u = units[unit];
    if (u.bound == static_cast<GLint>(name))
        return;
    glBindTexture(GL_TEXTURE_2D, name);
    u.bound = static_cast<GLint>(name);
    u.wrap = kUnknown;
    u.minFilter = kUnknown;
}

#if ORVANE_GL_FIXED_FUNCTION
void CGlStateCache::TexEnv(int unit, GLenum name, GLint value)
{
    const int slot = EnvSlot(name);
    if (unit < 0 || unit >= kUnits || slot < 0)
        return;
    // The value is compared before selecting, so a repeated call does not switch units either.
    if (units[unit].env[slot] == value || !SelectUnit(unit))
        return;
    glTexEnvi(GL_TEXTURE_ENV, name, value);
    units[unit].env[slot] = value;
}
#endif

void CGlStateCache::EnableBlend(bool on)
{
    if (blend != static_cast<GLint>(on))
        SetBlend(on);
}

void CGlStateCache::BlendFunc(GLenum source, GLenum destination)
{
    if (blendSource != static_cast<GLint>(source) || blendDestination != static_cast<GLint>(destination))
        SetBlendFunc(source, destination);
}

// Asks GL only for what is unknown and stores the answer, so further calls need no query until the
// next Forget.
bool CGlStateCache::IsSourceOverBlending()
{
    if (blend == kUnknown)
        blend = glIsEnabled(GL_BLEND) == GL_TRUE;
    if (blendSource == kUnknown || blendDestination == kUnknown) {
        glGetIntegerv(kBlendSourceName, &blendSource);
        glGetIntegerv(kBlendDestinationName, &blendDestination);
    }
    return blend == 1 && blendSource == GL_SRC_ALPHA && blendDestination == GL_ONE_MINUS_SRC_ALPHA;
}

void CGlStateCache::EnableDepthTest(bool on)
{
    if (depthTest != static_cast<GLint>(on))
        SetDepthTest(on);
}

void CGlStateCache::DepthMask(bool on)
{
    if (depthMask != static_cast<GLint>(on))
        SetDepthMask(on);
}

void CGlStateCache::DepthFunc(GLenum function)
{
    if (depthFunc != static_cast<GLint>(function))
        SetDepthFunc(function);
}

// Issues and records without comparing; EnableBlend compares first. The other Set functions below
// work the same way.
void CGlStateCache::SetBlend(bool on)
{
    Issue(GL_BLEND, on);
    blend = on;
}

void CGlStateCache::SetBlendFunc(GLenum source, GLenum destination)
{
    glBlendFunc(source, destination);
    blendSource = static_cast<GLint>(source);
    blendDestination = static_cast<GLint>(destination);
}

void CGlStateCache::SetDepthTest(bool on)
{
    Issue(GL_DEPTH_TEST, on);
    depthTest = on;
}

void CGlStateCache::SetDepthMask(bool on)
{
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    depthMask = on;
}

void CGlStateCache::SetDepthFunc(GLenum function)
{
    glDepthFunc(function);
    depthFunc = static_cast<GLint>(function);
}

// Without the bindFramebuffer entry this does nothing and records nothing. framebufferBinds counts
// the binds issued, not the calls.
void CGlStateCache::BindFramebuffer(GLuint name)
{
    if (!bindFramebuffer || framebuffer == static_cast<GLint>(name))
        return;
    bindFramebuffer(GL_FRAMEBUFFER, name);
    framebuffer = static_cast<GLint>(name);
    ++framebufferBinds;
}

#if ORVANE_GL_FIXED_FUNCTION
// Keeps the addresses of the caller's entry variables, not their values: an entry loaded later is
// picked up, and the variables must outlive their use here.
void CGlStateCache::UseArrayEntries(const PFNGLCLIENTACTIVETEXTUREARBPROC& clientActiveTexture_,
                                    const PFNGLBINDBUFFERARBPROC& bindBuffer_)
{
    clientActiveTexture = &clientActiveTexture_;
    bindBuffer = &bindBuffer_;
}

void CGlStateCache::BindArrayBuffer(GLuint name)
{
    if (!bindBuffer || !*bindBuffer || arrayBuffer == static_cast<GLint>(name))
        return;
    (*bindBuffer)(GL_ARRAY_BUFFER_ARB, name);
    arrayBuffer = static_cast<GLint>(name);
    ++arrayBufferBinds;
}

// Takes GL_VERTEX_ARRAY or GL_COLOR_ARRAY; any other value would be recorded as the vertex array's
// state.
void CGlStateCache::EnableClientArray(GLenum array, bool on)
{
    GLint& known = array == GL_COLOR_ARRAY ? colourArray : vertexArray;
    if (known == static_cast<GLint>(on))
        return;
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
    known = on;
}

bool CGlStateCache::EnableTexCoordArray(int unit, bool on)
{
    if (unit < 0 || unit >= kUnits)
        return false;
    // This return does not select the client unit, so a caller about to set the texture coordinate
    // pointer must call SelectClientUnit itself.
    if (texCoordArrays[unit] == static_cast<GLint>(on))
        return true;
    if (!SelectClientUnit(unit))
        return false;
    if (on)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    texCoordArrays[unit] = on;
    return true;
}

// The client unit is separate from the one SelectUnit sets: it picks the texture coordinate array
// that client state and pointer calls act on.
bool CGlStateCache::SelectClientUnit(int unit)
{
    if (unit < 0 || unit >= kUnits)
        return false;
    if (!clientActiveTexture || !*clientActiveTexture)
        return unit == 0;
    if (clientUnit != unit) {
        (*clientActiveTexture)(GL_TEXTURE0_ARB + unit);
        clientUnit = unit;
    }
    return true;
}

// Issues nothing: true tells the caller to set the array pointers again, and name is recorded at
// once. From unknown, names 3, 3, 4 give true, false, true. This is kept apart from arrayBuffer
// because GL pointers stay with the buffer bound when they were set.
bool CGlStateCache::RepointArrays(GLuint name)
{
    if (pointedBuffer == static_cast<GLint>(name))
        return false;
    pointedBuffer = static_cast<GLint>(name);
    return true;
}

int CGlStateCache::EnvSlot(GLenum name)
{
    for (int i = 0; i < kEnvValues; ++i)
        if (kEnvNames[i] == name)
            return i;
    return -1;
}
#endif

void CGlStateCache::Issue(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}
