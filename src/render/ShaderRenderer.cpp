/*
 * Keeps matrices, the clip plane and GL state for a renderer that draws in batches. Append
 * collects corners in the vertex stream as long as their Batch stays the same, and Flush picks the
 * program, hands it the current uniforms, binds the textures and draws. Because Flush reads
 * matrices, clip plane and GL state at the moment it runs, the methods that change them flush
 * first, so that corners already collected are drawn under the old state. Serial numbers tell the
 * programs when matrices or plane have moved on. Initialize must have created a context before
 * anything is drawn; without one, Flush discards the corners.
 */
#include "render/ShaderRenderer.h"

#include <cmath>

#include "render/GlStateCalls.h"
#include "render/GlSurface.h"
#include "render/RendererCodes.h"
#include "render/ViewMath.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

CShaderRenderer g_shaderRenderer;

namespace {

// pi / 360 in single precision: full angle in degrees to half angle in radians.
constexpr float kHalfAngleRadiansPerDegree = 0.008726646f;
constexpr float kDefaultNear = 0.1f;
constexpr float kDefaultFar = 1000.0f;
// Gives 0 * x + 0 * y + 0 * z + 1 = 1 for every point, which is never negative, so nothing is cut.
constexpr float kKeepEverything[4] = {0.0f, 0.0f, 0.0f, 1.0f};

void ActiveTexture(GLenum unit) { glActiveTexture(unit); }
void BindFramebuffer(GLenum target, GLuint name) { glBindFramebuffer(target, name); }

}  // namespace

// Covers all that one draw call fixes, so corners with equal batches can share a call. A field
// added to Batch has to be compared here too, or corners would be drawn with the wrong setting.
bool CShaderRenderer::Batch::operator==(const Batch& other) const
{
    for (int unit = 0; unit < 2; ++unit)
        if (texture[unit] != other.texture[unit] || wrap[unit] != other.wrap[unit] ||
            minFilter[unit] != other.minFilter[unit])
            return false;
    return combine == other.combine && mode == other.mode;
}

void CShaderRenderer::Batch::SetUnit(int unit, const CTexture& source, GLint wrapMode)
{
    texture[unit] = source.glTexture;
    wrap[unit] = wrapMode;
    minFilter[unit] = source.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
}

CShaderRenderer::CShaderRenderer() {}

CShaderRenderer::~CShaderRenderer()
{
    // Unlike Shutdown, this leaves g_textureTable alone.
    ReleaseContext();
    if (g_renderer == this)
        g_renderer = nullptr;
}

void CShaderRenderer::Initialize(CGlSurface* window)
{
    if (!window)
        return;
    // A second call tears down the old context first, while surface still names the window it
    // belongs to.
    if (glContext)
        Shutdown();
    surface = window;
    width = window->GetWidth();
    height = window->GetHeight();
    glContext = window->CreateCoreContext();
    if (!glContext)
        return;
    activeTexture = &ActiveTexture;
    bindFramebuffer = &BindFramebuffer;
    glState.Forget();
#ifdef __EMSCRIPTEN__
    programs.SetLanguage(true);
#else
    programs.SetLanguage(false);
    // Desktop GL takes the point size from the vertex shader only when this is enabled; OpenGL ES
    // does so without a switch.
    glEnable(GL_PROGRAM_POINT_SIZE);
#endif
    // In a new context no program is in use yet, whatever was remembered from before.
    programs.Forget();
    if (!stream.Create()) {
        // Without a vertex stream the context is given up as well, so later draws end at the
        // glContext test in Flush.
        ReleaseContext();
        return;
    }
    pending = Batch();

    stackTop = 0;
    modelViewStack[0] = CMatrix4();
    projection = CMatrix4();
    MatricesChanged();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    frontFaceClockwise = true;
    glEnable(GL_CULL_FACE);
    culling = true;
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    depthTest = true;
    glState.SetDepthTest(true);
    glState.SetDepthFunc(GL_LEQUAL);
    glState.SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glState.SetBlend(true);
    blending = true;
    glDisable(GL_STENCIL_TEST);
    stencilTest = false;
    for (int i = 0; i < 4; ++i)
        clipPlane[i] = kKeepEverything[i];
    // The new serial makes each program take the plane again at its next use.
    ++clipSerial;
    CreateFramebuffer(CLightTargets::kInitialSize, CLightTargets::kInitialSize);
}

void CShaderRenderer::SetFieldOfView(float fov) { SetPerspective(fov, kDefaultNear, kDefaultFar); }

void CShaderRenderer::SetPerspective(float fov, float zNear, float zFar)
{
    Flush();
    SetViewport(0, 0, width, height);
    projection = CMatrix4();
    // A surface of height 0 gets a square aspect instead of a division by zero.
    const double aspect = height > 0 ? static_cast<double>(width) / static_cast<double>(height) : 1.0;
    projection.Perspective(fov, aspect, zNear, zFar);
    MatricesChanged();
    const float halfAngle = fov * kHalfAngleRadiansPerDegree;
    // The distance in pixels at which the surface height fills the field of view: height 480 and
    // fov 90 give 240 / tan(45 degrees) = 240. The projection and picking helpers work from this
    // value, so it has to follow every change of fov.
    focalLength = static_cast<float>((height * 0.5) / std::tan(static_cast<double>(halfAngle)));
}

void CShaderRenderer::SetViewport(int x, int y, int w, int h) { glViewport(x, y, w, h); }

void CShaderRenderer::Clear(uint32_t rgb)
{
    // Red is the lowest byte: 0x0080FF gives red 1.0, green 128 / 255 (about 0.5) and blue 0.
    const float red = static_cast<float>(rgb & 0xFF) / 255.0f;
    const float green = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
    const float blue = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
    // Comes first because an open light session has state set aside and its own framebuffer bound;
    // the flush and the clear are meant for the state from before it.
    EndLightPreparation();
    Flush();
    if (!glContext)
        return;
    glClearColor(red, green, blue, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    lightTargets.BeginFrame();
}

// The copied top equals the old one, so the matrices need no new serial and the cached product
// stays valid.
void CShaderRenderer::PushMatrix()
{
    Flush();
    if (stackTop + 1 < kStackDepth) {
        modelViewStack[stackTop + 1] = modelViewStack[stackTop];
        ++stackTop;
    }
}

void CShaderRenderer::PopMatrix()
{
    Flush();
    // The bottom entry is never popped; an extra call changes nothing.
    if (stackTop > 0) {
        --stackTop;
        MatricesChanged();
    }
}

void CShaderRenderer::LoadIdentity()
{
    Flush();
    modelViewStack[stackTop] = CMatrix4();
    MatricesChanged();
}

void CShaderRenderer::Translate(float x, float y, float z)
{
    // Pending corners have not been transformed yet: the shader does that with the matrix current
    // at the flush, so they must be drawn before it changes.
    Flush();
    modelViewStack[stackTop].Translate(x, y, z);
    MatricesChanged();
}

void CShaderRenderer::Scale(float x, float y, float z)
{
    Flush();
    modelViewStack[stackTop].Scale(x, y, z);
    MatricesChanged();
}

void CShaderRenderer::Rotate(float angle, float x, float y, float z)
{
    Flush();
    modelViewStack[stackTop].Rotate(angle, x, y, z);
    MatricesChanged();
}

CObjectFrame CShaderRenderer::GetViewFrame() { return ViewMath::ViewFrameOf(modelViewStack[stackTop].m); }

void CShaderRenderer::ApplyObjectFrame(const CObjectFrame* frame)
{
    if (!frame)
        return;
    Flush();
    float m[16];
    ViewMath::ObjectFrameMatrix(*frame, m);
    modelViewStack[stackTop].Multiply(m);
    MatricesChanged();
}

void CShaderRenderer::ApplyCameraFrame(const CObjectFrame* frame)
{
    if (!frame)
        return;
    Flush();
    float m[16];
    ViewMath::CameraRotationMatrix(*frame, m);
    modelViewStack[stackTop].Multiply(m);
    // Multiplied in after the rotation, so it acts on points first: a point at the camera's
    // position moves to the origin, and the turn then happens about the camera.
    modelViewStack[stackTop].Translate(-frame->position.x, -frame->position.y, -frame->position.z);
    MatricesChanged();
}

bool CShaderRenderer::ProjectToScreen(const CVector* point, int* x, int* y)
{
    if (!point || !x || !y)
        return false;
    return ViewMath::ProjectToScreen(*point, width, height, focalLength, x, y);
}

bool CShaderRenderer::GetPixelGrid(int& gridWidth, int& gridHeight, float& gridFocalLength)
{
    return ViewMath::PixelGrid(width, height, focalLength, gridWidth, gridHeight, gridFocalLength);
}

CVector CShaderRenderer::ScreenToWorldDirection(int x, int y)
{
    return ViewMath::ScreenToWorldDirection(modelViewStack[stackTop].m, width, height, focalLength, x, y);
}

// Multiplies projection by model-view only when a matrix has changed since the last product, so a
// run of matrix calls costs one multiplication at the next flush. The result points into this
// object's members and is good only until they change.
CShaderPrograms::Uniforms CShaderRenderer::CurrentUniforms()
{
    if (productSerial != matrixSerial) {
        modelViewProjection = projection;
        modelViewProjection.Multiply(modelViewStack[stackTop]);
        productSerial = matrixSerial;
    }
    return CShaderPrograms::Uniforms{modelViewProjection.m, modelViewStack[stackTop].m, clipPlane, matrixSerial,
                                     clipSerial};
}

void CShaderRenderer::DrawSampleTriangle()
{
    static constexpr float kCorners[3][2] = {{1, 1}, {-1, 1}, {-1, -1}};
    static constexpr uint8_t kColours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // A default Batch draws plain vertex colours as triangles, with no texture on either unit.
    CStreamVertex* v = Append(Batch(), 3);
    for (int i = 0; i < 3; ++i)
        v[i] = CStreamVertex{kCorners[i][0], kCorners[i][1], 0.0f, kColours[i][0], kColours[i][1], kColours[i][2],
                             255, 0.0f, 0.0f, 0.0f, 0.0f};
    Flush();
}

CRenderCounts CShaderRenderer::GetCounts() const
{
    CRenderCounts counts;
    counts.lightPasses = lightPasses;
    counts.framebufferBinds = glState.FramebufferBinds();
    counts.drawCalls = drawCalls;
    return counts;
}

CRenderer::DriverNames CShaderRenderer::GetDriverNames() const
{
    return glContext ? GlStateCalls::CurrentDriverNames() : DriverNames();
}

void CShaderRenderer::Present()
{
    // Corners still collected belong to this frame and must be drawn before the buffers swap.
    Flush();
    if (glContext)
        surface->SwapBuffers();
}

void CShaderRenderer::Shutdown()
{
    if (glContext) {
        // Deleting GL objects acts on the current context, so this one is made current before the
        // textures and framebuffer go, and the context itself goes last.
        surface->MakeCurrent(true);
        g_textureTable.ReleaseApiTextures();
        ReleaseFramebuffer();
    }
    ReleaseContext();
}

// Deletes the renderer's own objects while their context is current, then the context. Without a
// context it just drops the surface, so calling it twice does no harm.
void CShaderRenderer::ReleaseContext()
{
    if (glContext) {
        surface->MakeCurrent(true);
        DeleteFramebufferObjects();
        if (overlayTexture != 0) {
            glDeleteTextures(1, &overlayTexture);
            overlayTexture = 0;
        }
        programs.Release();
        stream.Release();
        surface->MakeCurrent(false);
        surface->DeleteContext();
        glContext = false;
    }
    surface = nullptr;
}

// Returns room for count corners, which the caller fills in before the next flush. The old batch
// is drawn before pending is overwritten, since Flush takes program, textures and primitive from
// pending.
CStreamVertex* CShaderRenderer::Append(const Batch& batch, int count)
{
    if (!(batch == pending))
        Flush();
    pending = batch;
    return stream.Append(count);
}

void CShaderRenderer::Flush()
{
    if (stream.PendingCount() == 0)
        return;
    // A plane that keeps everything needs no clipping.
    const bool clip = clipPlane[0] != 0.0f || clipPlane[1] != 0.0f || clipPlane[2] != 0.0f || clipPlane[3] < 0.0f;
    if (!glContext || !programs.Use(pending.combine, pending.wrap[0] == GL_CLAMP_TO_EDGE,
                                    pending.wrap[1] == GL_CLAMP_TO_EDGE, clip, CurrentUniforms())) {
        // Corners that cannot be drawn are dropped, or they would pile up and join a later batch.
        stream.Discard();
        return;
    }
    BindBatchTextures(pending);
    ++drawCalls;
    stream.Draw(pending.mode);
}

// --- state ---

void CShaderRenderer::SetCapability(GLenum capability, bool& known, bool on)
{
    Flush();
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
    known = on;
}

void CShaderRenderer::EnableDepth(bool on)
{
    Flush();
    glState.SetDepthTest(on);
    depthTest = on;
}

void CShaderRenderer::EnableDepthWrite(bool on)
{
    Flush();
    glState.SetDepthMask(on);
}

void CShaderRenderer::SetFrontFaceClockwise(bool clockwise)
{
    Flush();
    // Remembered because EnableCulling sends the winding again when culling is turned on.
    frontFaceClockwise = clockwise;
    glFrontFace(clockwise ? GL_CW : GL_CCW);
}

void CShaderRenderer::EnableStencil(bool on) { SetCapability(GL_STENCIL_TEST, stencilTest, on); }

void CShaderRenderer::StencilWrite(uint8_t ref)
{
    Flush();
    GlStateCalls::StencilWrite(ref);
}

void CShaderRenderer::StencilEqual(uint8_t ref)
{
    Flush();
    GlStateCalls::StencilEqual(ref);
}

void CShaderRenderer::StencilIncrement(uint8_t ref, bool alsoOnDepthFail)
{
    Flush();
    GlStateCalls::StencilCount(ref, alsoOnDepthFail, true);
}

void CShaderRenderer::StencilDecrement(uint8_t ref, bool alsoOnDepthFail)
{
    Flush();
    GlStateCalls::StencilCount(ref, alsoOnDepthFail, false);
}

void CShaderRenderer::EnableColorWrite(bool on)
{
    Flush();
    GlStateCalls::ColorWrite(on);
}

void CShaderRenderer::EnableCulling(bool on)
{
    SetCapability(GL_CULL_FACE, culling, on);
    if (on)
        glFrontFace(frontFaceClockwise ? GL_CW : GL_CCW);
}

void CShaderRenderer::SetClipPlane(const CVector* normal, const CVector* point)
{
    if (!normal || !point)
        return;
    Flush();
    // Kept where a*x + b*y + c*z + d >= 0 in the coordinates of the current model-view
    // matrix, taken to eye space as glClipPlane does.
    const float plane[4] = {normal->x, normal->y, normal->z, -point->Dot(*normal)};
    // Taking a plane forward through a matrix needs that matrix's inverse. Once in eye space, the
    // plane stays put when the model-view matrix changes later.
    modelViewStack[stackTop].Inverse().TransformPlane(plane, clipPlane);
    ++clipSerial;
}

void CShaderRenderer::DisableClipPlane()
{
    Flush();
    for (int i = 0; i < 4; ++i)
        clipPlane[i] = kKeepEverything[i];
    ++clipSerial;
}

void CShaderRenderer::SetScissor(int x, int y, int scissorWidth, int scissorHeight)
{
    Flush();
    // GL rejects a negative size and would keep the old rectangle; size 0 lets nothing through
    // instead.
    glScissor(x, y, scissorWidth > 0 ? scissorWidth : 0, scissorHeight > 0 ? scissorHeight : 0);
    SetCapability(GL_SCISSOR_TEST, scissorTest, true);
}

void CShaderRenderer::DisableScissor() { SetCapability(GL_SCISSOR_TEST, scissorTest, false); }

void CShaderRenderer::SetBlendMode(int code)
{
    Flush();
    // The remembered flag changes only when the call returns true, and any accepted code but
    // kBlendNone counts as blending.
    if (GlStateCalls::SetBlendMode(glState, code))
        blending = code != kBlendNone;
}

void CShaderRenderer::SetDepthFunc(int code)
{
    Flush();
    GlStateCalls::SetDepthFunc(glState, code);
}
