#include "render/ShaderRenderer.h"

#include "decal/DecalSet.h"
#include "geometry/LightList.h"
#include "geometry/Polygon.h"
#include "render/LightSpots.h"
#include "render/RendererCodes.h"
#include "texture/TexelSize.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

// View of a tile: at distance 1 a 90-degree square view shows exactly the unit quad.
constexpr double kTargetFieldOfView = 90.0;
constexpr double kTargetNear = 0.1;
constexpr double kTargetFar = 1000.0;

}  // namespace

void CShaderRenderer::BeginLightPreparation()
{
    EndLightPreparation();
    preparing = true;
    preparationFull = false;
    preparationView = ViewPoint();
}

void CShaderRenderer::PrepareLights(const CPolygon* polygons, int count, const CVertex* vertices,
                                    CTexture** lightmaps, CDecalSet* decalSets, bool ordinaryPass,
                                    CLightList* lights, const CObjectFrame* lightFrame)
{
    if (!preparing || preparationFull || !polygons || !vertices || !LightPassRuns(lightmaps, lights, nullptr))
        return;
    for (int first = 0; first < count && !preparationFull;)
        first = PrepareLightTiles(polygons, first, count, vertices, lightmaps, decalSets, ordinaryPass, *lights,
                                  lightFrame, preparationView, preparationSession, &preparationFull);
}

void CShaderRenderer::SetLightPreparationEye(const CVector& eye)
{
    preparationView.known = true;
    preparationView.position = eye;
}

void CShaderRenderer::EndLightPreparation()
{
    if (preparationSession.bound)
        EndLightTiles(preparationSession);
    preparationSession = TargetSession();
    preparing = false;
}

bool CShaderRenderer::LightPassRuns(CTexture** lightmaps, const CLightList* lights,
                                    const CTexture* lightmapOverride) const
{
    return !lightmapOverride && lightmaps && lights && lights->head.next != &lights->tail &&
           g_textureTable.lightmapTarget.usable && framebuffer != 0;
}

int CShaderRenderer::PrepareLightTiles(const CPolygon* polygons, int first, int count, const CVertex* vertices,
                                       CTexture** lightmaps, CDecalSet* decalSets, bool ordinaryPass,
                                       const CLightList& lights, const CObjectFrame* lightFrame, ViewPoint& view,
                                       TargetSession& session, bool* full)
{
    bool holding = false;
    int i = first;
    for (; i < count && i - first < kLightBatch; ++i) {
        const CPolygon& polygon = polygons[i];
        const CLightTile*& tile = batchTiles[i - first];
        tile = nullptr;
        CTexture* stored = polygon.lightmapIndex >= 0 ? lightmaps[polygon.lightmapIndex] : nullptr;
        if (!stored || !polygon.enabled || polygon.cornerCount <= 0 || !polygon.vertexIndices ||
            (ordinaryPass && polygon.portalSurface && !HasDecals(polygon, decalSets)) ||
            !FacesCamera(polygon, vertices, view))
            continue;
        PrepareDynamic(*stored);
        const ELightSpots spots = CollectLightSpots(lightTargets, polygon, vertices, *stored, lights, lightFrame);
        if (spots == ELightSpots::kNone)
            continue;
        CLightTargets::Placement placement = CLightTargets::Placement::kNone;
        if (spots == ELightSpots::kSome)
            tile = lightTargets.Place(stored, stored->width, stored->height, placement);
        if (!tile && full) {
            *full = true;
            break;
        }
        if (!tile && holding)
            break;
        if (!tile) {
            if (stored->width > lightTargets.Width() || stored->height > lightTargets.Height())
                ResizeLightTarget(stored->width, stored->height);
            lightTargets.Reset();
            if (CollectLightSpots(lightTargets, polygon, vertices, *stored, lights, lightFrame) == ELightSpots::kSome)
                tile = lightTargets.Place(stored, stored->width, stored->height, placement);
            if (!tile)
                continue;
        }
        holding = true;
        if (placement != CLightTargets::Placement::kNew)
            continue;
        if (!session.bound)
            BeginLightTiles(session);
        DrawLightTile(*tile, *stored);
    }
    return i;
}

void CShaderRenderer::BeginLightTiles(TargetSession& session)
{
    Flush();
    session.bound = true;
    session.modelView = modelViewStack[stackTop];
    session.projection = projection;
    session.depthTest = depthTest;
    session.stencilTest = stencilTest;
    session.culling = culling;
    session.scissorTest = scissorTest;
    for (int i = 0; i < 4; ++i)
        session.clipPlane[i] = clipPlane[i];
    EnableStencil(false);
    SetCapability(GL_SCISSOR_TEST, scissorTest, false);
    DisableClipPlane();
    SetCapability(GL_CULL_FACE, culling, false);
    EnableDepth(false);
    glState.BindFramebuffer(framebuffer);
    projection = CMatrix4();
    projection.Perspective(kTargetFieldOfView, 1.0, kTargetNear, kTargetFar);
    MatricesChanged();
}

void CShaderRenderer::DrawLightTile(const CLightTile& tile, CTexture& stored)
{
    ++lightPasses;
    SetViewport(tile.x, tile.y, tile.width, tile.height);
    DrawLitLightmap(*this, stored, lightTargets.Spots(tile), tile.spotCount);
}

void CShaderRenderer::EndLightTiles(TargetSession& session)
{
    Flush();
    glState.BindFramebuffer(0);
    SetViewport(0, 0, width, height);
    modelViewStack[stackTop] = session.modelView;
    projection = session.projection;
    MatricesChanged();
    EnableDepth(session.depthTest);
    SetCapability(GL_CULL_FACE, culling, session.culling);
    EnableStencil(session.stencilTest);
    SetCapability(GL_SCISSOR_TEST, scissorTest, session.scissorTest);
    for (int i = 0; i < 4; ++i)
        clipPlane[i] = session.clipPlane[i];
    ++clipSerial;
    session.bound = false;
}

void CShaderRenderer::CreateFramebuffer(int targetWidth, int targetHeight)
{
    CTexture& target = g_textureTable.lightmapTarget;
    // Without an API kind the target only takes its sizes; its texture is made here.
    target.CreateRenderTarget(kApiNone, targetWidth, targetHeight);
    framebuffer = 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glState.SelectUnit(0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, target.width, target.height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    target.glTexture = texture;
    target.uploaded = texture != 0;
    glGenFramebuffers(1, &framebuffer);
    bool complete = false;
    if (framebuffer != 0 && texture != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete) {
            // The gaps between tiles are never drawn into: they stay black, as the
            // border outside a lightmap of its own would be.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    target.usable = complete;
    if (!complete)
        DeleteFramebufferObjects();
    lightTargets.SetSize(target.width, target.height);
    glState.Forget();
}

void CShaderRenderer::ResizeLightTarget(int targetWidth, int targetHeight)
{
    CTexture& target = g_textureTable.lightmapTarget;
    if (targetWidth > kMaxTexelDimension || targetHeight > kMaxTexelDimension)
        return;
    const int previousWidth = target.width;
    const int previousHeight = target.height;
    int newWidth = 0;
    int newHeight = 0;
    CLightTargets::GrownSize(previousWidth, previousHeight, targetWidth, targetHeight, newWidth, newHeight);
    // The target's old size is needed again below when the new one cannot be made.
    ReleaseFramebuffer();
    target.ReleaseApiTexture(kApiOpenGL);
    CreateFramebuffer(newWidth, newHeight);
    if (!target.usable) {
        ReleaseFramebuffer();
        target.ReleaseApiTexture(kApiOpenGL);
        CreateFramebuffer(previousWidth, previousHeight);
    }
}

void CShaderRenderer::ReleaseFramebuffer()
{
    DeleteFramebufferObjects();
    g_textureTable.lightmapTarget.usable = 0;
}

void CShaderRenderer::DeleteFramebufferObjects()
{
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
        framebuffer = 0;
    }
}
