#include "GlCallCounter.h"

#include <dlfcn.h>

#include <GL/gl.h>

namespace {

long long g_textureBinds = 0;
long long g_textureParameters = 0;

// The GL library's own entry point of the same name.
template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

GLAPI void GLAPIENTRY glBindTexture(GLenum target, GLuint texture)
{
    static const auto next = Next<void (*)(GLenum, GLuint)>("glBindTexture");
    ++g_textureBinds;
    next(target, texture);
}

GLAPI void GLAPIENTRY glTexParameteri(GLenum target, GLenum name, GLint value)
{
    static const auto next = Next<void (*)(GLenum, GLenum, GLint)>("glTexParameteri");
    ++g_textureParameters;
    next(target, name, value);
}

}  // extern "C"

namespace GlCallCounter {

long long TextureBinds() { return g_textureBinds; }

long long TextureParameters() { return g_textureParameters; }

}  // namespace GlCallCounter
