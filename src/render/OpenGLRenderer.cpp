/*
 * Creates and destroys the GL context, sets the starting state and the projection, and begins and
 * ends frames. Initialize has to come first: it makes the context, then FetchEntryPoints fills the
 * extension pointers, which CreateFramebuffer needs. Clear opens a frame, finishing pending light
 * preparation and dropping cached GL state, and Present swaps the buffers. Shutdown frees the
 * texture table's textures while the context is still there and then calls ReleaseContext; the
 * destructor calls ReleaseContext alone.
 */
#include "render/OpenGLRenderer.h"

#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <string>

#include "render/GlStateCalls.h"
#include "render/GlSurface.h"
#include "texture/TextureTable.h"

COpenGLRenderer g_openGLRenderer;

namespace {

// pi / 360 in single precision: full angle in degrees to half angle in radians.
constexpr float kHalfAngleRadiansPerDegree = 0.008726646f;
constexpr float kDefaultNear = 0.1f;
constexpr float kDefaultFar = 1000.0f;

// True when the space-separated list names the extension exactly.
bool HasExtension(const char* list, const char* name)
{
    if (!list)
        return false;
    const size_t length = std::strlen(name);
    // A hit inside a longer name does not end the search: looking for GL_EXT_texture may first
    // find GL_EXT_texture3D, which the check of the following character rejects, and strstr goes
    // on one character later. p[-1] is read only when p is past the start.
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
        const bool startsToken = p == list || p[-1] == ' ';
        const bool endsToken = p[length] == ' ' || p[length] == '\0';
        if (startsToken && endsToken)
            return true;
    }
    return false;
}

template <typename Function>
void Fetch(CGlSurface& surface, Function& entry, const char* name, bool available)
{
    // A driver may hand out an address for a function it does not support, so the extension string
    // decides, not the pointer.
    entry = available ? reinterpret_cast<Function>(surface.GetProcAddress(name)) : nullptr;
}

}  // namespace

// The entry points are still null here, as no context exists yet; FetchEntryPoints fills them.
COpenGLRenderer::COpenGLRenderer() { glState.UseArrayEntries(glClientActiveTextureARB, glBindBufferARB); }

COpenGLRenderer::~COpenGLRenderer()
{
    // Only the renderer's own objects: at program exit the texture table may have been
    // destroyed before the renderer, and its textures' objects end with the context.
    ReleaseContext();
    if (g_renderer == this)
        g_renderer = nullptr;
}

void COpenGLRenderer::Initialize(CGlSurface* surface)
{
    if (!surface)
        return;
    // Must run before the fields below are replaced, as Shutdown works on the old surface and
    // context.
    if (glContext)
        Shutdown();
    window = surface;
    width = surface->GetWidth();
    height = surface->GetHeight();
    deviceContext = surface;
    // The surface fixes the pixel format: RGBA 8/8/8/8, depth and 8 stencil bits.
    glContext = deviceContext->CreateContext();
    if (!glContext)
        return;

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    frontFaceClockwise = true;
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_COLOR_MATERIAL);

    FetchEntryPoints();
    CreateFramebuffer();
}

void COpenGLRenderer::FetchEntryPoints()
{
    // With a null string HasExtension answers false and the entries become null. Each Fetch
    // overwrites its pointer, so none from an earlier context survives.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool multitexture = HasExtension(extensions, "GL_ARB_multitexture");
    const bool framebufferObject = HasExtension(extensions, "GL_EXT_framebuffer_object");
    const bool bufferObject = HasExtension(extensions, "GL_ARB_vertex_buffer_object");
    const bool multiDraw = HasExtension(extensions, "GL_EXT_multi_draw_arrays");
    CGlSurface& surface = *deviceContext;
    Fetch(surface, glActiveTextureARB, "glActiveTextureARB", multitexture);
    Fetch(surface, glMultiTexCoord2f, "glMultiTexCoord2f", multitexture);
    Fetch(surface, glClientActiveTextureARB, "glClientActiveTextureARB", multitexture);
    Fetch(surface, glGenBuffersARB, "glGenBuffersARB", bufferObject);
    Fetch(surface, glBindBufferARB, "glBindBufferARB", bufferObject);
    Fetch(surface, glBufferDataARB, "glBufferDataARB", bufferObject);
    Fetch(surface, glBufferSubDataARB, "glBufferSubDataARB", bufferObject);
    Fetch(surface, glDeleteBuffersARB, "glDeleteBuffersARB", bufferObject);
    Fetch(surface, glMultiDrawArraysEXT, "glMultiDrawArraysEXT", multiDraw);
    Fetch(surface, glGenFramebuffersEXT, "glGenFramebuffersEXT", framebufferObject);
    Fetch(surface, glBindFramebufferEXT, "glBindFramebufferEXT", framebufferObject);
    Fetch(surface, glGenRenderbuffersEXT, "glGenRenderbuffersEXT", framebufferObject);
    Fetch(surface, glBindRenderbufferEXT, "glBindRenderbufferEXT", framebufferObject);
    Fetch(surface, glRenderbufferStorageEXT, "glRenderbufferStorageEXT", framebufferObject);
    Fetch(surface, glFramebufferRenderbufferEXT, "glFramebufferRenderbufferEXT", framebufferObject);
    Fetch(surface, glFramebufferTexture2DEXT, "glFramebufferTexture2DEXT", framebufferObject);
    Fetch(surface, glCheckFramebufferStatusEXT, "glCheckFramebufferStatusEXT", framebufferObject);
    Fetch(surface, glDeleteFramebuffersEXT, "glDeleteFramebuffersEXT", framebufferObject);
    Fetch(surface, glDeleteRenderbuffersEXT, "glDeleteRenderbuffersEXT", framebufferObject);
    // All multitexture entry points or none, so callers test one of them.
    if (!glActiveTextureARB || !glMultiTexCoord2f || !glClientActiveTextureARB) {
        glActiveTextureARB = nullptr;
        glMultiTexCoord2f = nullptr;
        glClientActiveTextureARB = nullptr;
    }
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    // The size stays 0 if the query fails. A limit of 16384 gives 4096, and a limit of 2048 stays
    // 2048.
    maxAtlasSide = maxTextureSize < 4096 ? maxTextureSize : 4096;
}

void COpenGLRenderer::SetFieldOfView(float fov) { SetPerspective(fov, kDefaultNear, kDefaultFar); }

void COpenGLRenderer::SetPerspective(float fov, float zNear, float zFar)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A window of no height gets aspect 1 instead of a division by zero.
    const double aspect = height > 0 ? static_cast<double>(width) / static_cast<double>(height) : 1.0;
    gluPerspective(fov, aspect, zNear, zFar);
    // The matrix operations such as Translate and Rotate act on the model-view matrix because it
    // is left selected here.
    glMatrixMode(GL_MODELVIEW);
    const float halfAngle = fov * kHalfAngleRadiansPerDegree;
    // For a height of 480 and a field of view of 90 degrees this is 240 / tan(45 degrees) = 240
    // pixels.
    focalLength = static_cast<float>((height * 0.5) / std::tan(static_cast<double>(halfAngle)));
}

void COpenGLRenderer::Clear(uint32_t rgb)
{
    // Red sits in the low byte: 0xFF8000 gives red 0, green 128 / 255 and blue 1.
    const float red = static_cast<float>(rgb & 0xFF) / 255.0f;
    const float green = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
    const float blue = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
    // Ended first, so that glClear does not hit the light pass's render target. glClear obeys the
    // scissor box and the write masks, so an active scissor or a switched-off depth mask limits
    // what is cleared.
    EndLightPreparation();
    glClearColor(red, green, blue, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    lightTargets.BeginFrame();
    // A frame starts here: whatever changed GL state outside the renderer since the last
    // frame (texture uploads elsewhere, tools drawing over the frame) is forgotten.
    glState.Forget();
}

void COpenGLRenderer::PushMatrix() { glPushMatrix(); }

void COpenGLRenderer::PopMatrix() { glPopMatrix(); }

void COpenGLRenderer::LoadIdentity() { glLoadIdentity(); }

void COpenGLRenderer::Translate(float x, float y, float z) { glTranslatef(x, y, z); }

void COpenGLRenderer::Scale(float x, float y, float z) { glScalef(x, y, z); }

void COpenGLRenderer::Rotate(float angle, float x, float y, float z) { glRotatef(angle, x, y, z); }

void COpenGLRenderer::BeginScene() {}

void COpenGLRenderer::DrawSampleTriangle()
{
    ++drawCalls;
    glBegin(GL_TRIANGLES);
    glColor3ub(255, 0, 0);
    glVertex2i(1, 1);
    glColor3ub(0, 255, 0);
    glVertex2i(-1, 1);
    glColor3ub(0, 0, 255);
    glVertex2i(-1, -1);
    glEnd();
}

void COpenGLRenderer::EndScene() {}

CRenderer::DriverNames COpenGLRenderer::GetDriverNames() const
{
    return glContext ? GlStateCalls::CurrentDriverNames() : DriverNames();
}

CRenderCounts COpenGLRenderer::GetCounts() const
{
    CRenderCounts counts;
    counts.lightPasses = lightPasses;
    counts.framebufferBinds = glState.FramebufferBinds();
    counts.drawCalls = drawCalls;
    return counts;
}

void COpenGLRenderer::Present()
{
    if (deviceContext)
        deviceContext->SwapBuffers();
}

void COpenGLRenderer::Shutdown()
{
    // Without a context there are no API textures or framebuffer objects to release.
    if (glContext) {
        // GL deletes objects of the current context, so it is made current before anything is
        // released.
        deviceContext->MakeCurrent(true);
        g_textureTable.ReleaseApiTextures();
        ReleaseFramebuffer();
    }
    // Called even without a context, as it also forgets the surface.
    ReleaseContext();
}

void COpenGLRenderer::ReleaseContext()
{
    if (glContext) {
        deviceContext->MakeCurrent(true);
        DeleteFramebufferObjects();
        ReleaseBatches();
        if (overlayTexture != 0) {
            glDeleteTextures(1, &overlayTexture);
            // Zero has the overlay texture made anew on its next use, since the old name means
            // nothing in another context.
            overlayTexture = 0;
        }
        // The context goes last, after its objects and once it is no longer current. Clearing
        // glContext makes a second call skip this block.
        deviceContext->MakeCurrent(false);
        deviceContext->DeleteContext();
        glContext = false;
    }
    deviceContext = nullptr;
}
