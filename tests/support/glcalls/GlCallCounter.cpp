/*
 * Defines GL functions under their own names with C linkage, so calls from the executable bind
 * here ahead of the GL library. Each wrapper adds one to a counter and forwards its arguments to
 * the next definition of that name. The counters start at zero and nothing here resets them, so
 * the count for one stretch of code is the difference between two readings. They are plain
 * integers, so calls and readings belong on one thread.
 */
#include "GlCallCounter.h"

#include <dlfcn.h>

#include <GL/gl.h>

namespace {

long long g_textureBinds = 0;
long long g_textureParameters = 0;
long long g_clientArraySwitches = 0;
long long g_arrayPointers = 0;
long long g_immediateVertices = 0;

// The GL library's own entry point of the same name.
template <typename Function>
Function Next(const char* name)
{
    // RTLD_NEXT searches only the objects loaded after this one. An ordinary lookup by name could
    // find the wrapper itself, which would then call itself without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

GLAPI void GLAPIENTRY glBindTexture(GLenum target, GLuint texture)
{
    // A function-local static, so the lookup runs on the first call only and later calls pay just
    // for the increment and the jump.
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

GLAPI void GLAPIENTRY glEnableClientState(GLenum array)
{
    static const auto next = Next<void (*)(GLenum)>("glEnableClientState");
    ++g_clientArraySwitches;
    next(array);
}

GLAPI void GLAPIENTRY glDisableClientState(GLenum array)
{
    static const auto next = Next<void (*)(GLenum)>("glDisableClientState");
    ++g_clientArraySwitches;
    next(array);
}

GLAPI void GLAPIENTRY glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    static const auto next = Next<void (*)(GLint, GLenum, GLsizei, const GLvoid*)>("glVertexPointer");
    // Shared by the three pointer wrappers: setting vertex, colour and texture coordinate arrays
    // once adds 3.
    ++g_arrayPointers;
    next(size, type, stride, pointer);
}

GLAPI void GLAPIENTRY glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    static const auto next = Next<void (*)(GLint, GLenum, GLsizei, const GLvoid*)>("glColorPointer");
    ++g_arrayPointers;
    next(size, type, stride, pointer);
}

GLAPI void GLAPIENTRY glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    static const auto next = Next<void (*)(GLint, GLenum, GLsizei, const GLvoid*)>("glTexCoordPointer");
    ++g_arrayPointers;
    next(size, type, stride, pointer);
}

GLAPI void GLAPIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    static const auto next = Next<void (*)(GLfloat, GLfloat, GLfloat)>("glVertex3f");
    ++g_immediateVertices;
    next(x, y, z);
}

}  // extern "C"

namespace GlCallCounter {

long long TextureBinds() { return g_textureBinds; }

long long TextureParameters() { return g_textureParameters; }

long long ClientArraySwitches() { return g_clientArraySwitches; }

long long ArrayPointers() { return g_arrayPointers; }

long long ImmediateVertices() { return g_immediateVertices; }

}  // namespace GlCallCounter
