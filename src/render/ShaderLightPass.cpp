/*
 * Draws lit copies of lightmaps into tiles of one shared render target, which polygons then sample
 * instead of their stored lightmaps. Placement collects the tiles in tileBatch; closing the target
 * session draws the base copies, then the light spots, and puts back the matrices and state saved
 * when it opened. A session belongs either to a preparation spanning several PrepareLights calls
 * or to a single batch inside DrawPolygons. The framebuffer and the target's texture are also made
 * here.
 */
#include "render/ShaderRenderer.h"

#include "decal/DecalSet.h"
#include "geometry/LightList.h"
#include "geometry/Polygon.h"
#include "render/LightSpots.h"
#include "render/LightTilePlacement.h"
#include "render/RendererCodes.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

void CShaderRenderer::BeginLightPreparation()
{
    // A preparation still open is closed first, so its tiles are drawn before the target may be
    // reset below.
    EndLightPreparation();
    // The calls prepared before the target ran full are drawn: the next batch takes the
    // whole target.
    if (preparationFull)
        lightTargets.Reset();
    preparing = true;
    preparationFull = false;
    // The eye is unknown again: FacesCamera takes it from the model-view matrix unless
    // SetLightPreparationEye gives one.
    preparationView = ViewPoint();
}

void CShaderRenderer::PrepareLights(const CPolygon* polygons, int count, const CVertex* vertices,
                                    CTexture** lightmaps, CDecalSet* decalSets, bool ordinaryPass,
                                    CLightList* lights, const CObjectFrame* lightFrame)
{
    // LightPassRuns also ensures that lights is not null before it is dereferenced below.
    if (!preparing || preparationFull || !polygons || !vertices || !LightPassRuns(lightmaps, lights, nullptr))
        return;
    // Only the placement matters here: the drawing call finds the tiles again.
    const CLightTile* tiles[kLightTilePolygons];
    // The result is where the next batch starts; each batch overwrites tiles.
    for (int first = 0; first < count && !preparationFull;)
        first = PrepareLightTiles(polygons, first, count, vertices, lightmaps, decalSets, ordinaryPass, *lights,
                                  lightFrame, preparationView, preparationSession, tiles, &preparationFull);
}

void CShaderRenderer::SetLightPreparationEye(const CVector& eye)
{
    // Marking the view as known keeps FacesCamera from replacing this position with the current
    // view frame's.
    preparationView.known = true;
    preparationView.position = eye;
}

void CShaderRenderer::EndLightPreparation()
{
    // The tiles of the whole preparation are drawn here together. If no tile asked for the target,
    // nothing was bound and there is nothing to restore.
    if (preparationSession.bound)
        EndLightTiles(preparationSession);
    preparationSession = TargetSession();
    preparing = false;
}

bool CShaderRenderer::LightPassRuns(CTexture** lightmaps, const CLightList* lights,
                                    const CTexture* lightmapOverride) const
{
    // head and tail are sentinels, so a head followed directly by tail is an empty list.
    return !lightmapOverride && lightmaps && lights && lights->head.next != &lights->tail &&
           g_textureTable.lightmapTarget.usable && framebuffer != 0;
}

int CShaderRenderer::PrepareLightTiles(const CPolygon* polygons, int first, int count, const CVertex* vertices,
                                       CTexture** lightmaps, CDecalSet* decalSets, bool ordinaryPass,
                                       const CLightList& lights, const CObjectFrame* lightFrame, ViewPoint& view,
                                       TargetSession& session, const CLightTile** tiles, bool* full)
{
    // The adapter through which PlaceLightTiles calls back into this renderer. It holds references
    // to the arguments and lives only for this call.
    struct Host final : CLightTileHost {
        CShaderRenderer& renderer;
        const CVertex* vertices;
        ViewPoint& view;
        TargetSession& session;
        Host(CShaderRenderer& r, const CVertex* v, ViewPoint& p, TargetSession& s)
            : renderer(r), vertices(v), view(p), session(s)
        {
        }
        bool FacesCamera(const CPolygon& polygon) override { return renderer.FacesCamera(polygon, vertices, view); }
        void PrepareDynamic(CTexture& stored) override { renderer.PrepareDynamic(stored); }
        void ResizeLightTarget(int width, int height) override { renderer.ResizeLightTarget(width, height); }
        void StartNextFilling() override { renderer.lightTargets.Reset(); }
        void BeginLightTiles() override
        {
            // Later requests in the same session find bound set, which is how a preparation of
            // many calls gets by with one framebuffer bind.
            if (!session.bound)
                renderer.BeginLightTiles(session);
        }
    } host(*this, vertices, view, session);
    const CLightTileCall call{polygons, count, vertices, lightmaps, decalSets, ordinaryPass, &lights, lightFrame};
    return PlaceLightTiles(host, lightTargets, tileBatch, call, first, session.holding, tiles, full);
}

void CShaderRenderer::BeginLightTiles(TargetSession& session)
{
    // Geometry still queued belongs to the previous framebuffer and matrices, so it goes out
    // before either changes.
    Flush();
    session.bound = true;
    // Only the top entry of the stack is saved and replaced, so stackTop must be the same again
    // when EndLightTiles restores it.
    session.modelView = modelViewStack[stackTop];
    session.projection = projection;
    session.depthTest = depthTest;
    session.stencilTest = stencilTest;
    session.culling = culling;
    for (int i = 0; i < 4; ++i)
        session.clipPlane[i] = clipPlane[i];
    // The saves above have to come first, because these calls change the very state being saved.
    EnableStencil(false);
    DisableClipPlane();
    SetCapability(GL_CULL_FACE, culling, false);
    EnableDepth(false);
    glState.BindFramebuffer(framebuffer);
    // Drawing in the target's texels.
    const CTexture& target = g_textureTable.lightmapTarget;
    SetViewport(0, 0, target.width, target.height);
    modelViewStack[stackTop] = CMatrix4();
    projection = CMatrix4();
    // One unit is one texel, with y growing upwards: a tile at x 128 with width 64 spans the units
    // 128 to 192.
    projection.Ortho(0.0, target.width, 0.0, target.height, -1.0, 1.0);
    MatricesChanged();
    // Anything collected earlier is dropped, so tiles may be added only once the session is open.
    tileBatch.Clear();
}

void CShaderRenderer::DrawTileCopies()
{
    // Without blending each copy replaces whatever an earlier filling left in its tile.
    SetBlendMode(kBlendNone);
    for (int i = 0; i < tileBatch.Count(); ++i) {
        const CLightTile& tile = *tileBatch[i].tile;
        CTexture* stored = tileBatch[i].stored;
        // One pass is counted for each tile, whether or not its stored lightmap can be prepared.
        ++lightPasses;
        // The stored lightmap filling the tile, its texel centres on the tile's (white
        // where it cannot be applied).
        Batch batch;
        if (Prepare(stored)) {
            batch.SetUnit(0, *stored, GL_REPEAT);
            batch.combine = stored->format == kFormatAlpha ? CShaderPrograms::kAlphaTexture : CShaderPrograms::kTexture;
        }
        AppendQuad(batch, CSpotQuad::Filling(tile), CColor(255, 255, 255), 255);
    }
}

void CShaderRenderer::DrawTileSpots()
{
    // A spot adds its colour times one minus what is already there, so overlapping spots near
    // white without passing it: 0.5 over 0.5 gives 0.75.
    SetBlendMode(kBlendScreen);
    tileBatch.OrderSpots(lightTargets, CLightTileBatch::kFalloffLevels);
    for (int r = 0; r < tileBatch.RunCount(); ++r) {
        // The spots of a run share their level textures, so one batch setup serves them all.
        const CLightTileBatch::Run& run = tileBatch.RunAt(r);
        CTexture* first = nullptr;
        CTexture* second = nullptr;
        CLightTileBatch::RunTextures(run, first, second);
        // As DrawBlendedQuad combines the level textures.
        Batch batch;
        if (Prepare(first)) {
            const bool twoTextures = Prepare(second);
            batch.SetUnit(0, *first, GL_REPEAT);
            if (twoTextures)
                batch.SetUnit(1, *second, GL_REPEAT);
            batch.combine = twoTextures ? CShaderPrograms::kShapeBetween : CShaderPrograms::kShape;
            // DrawBlendedQuad falls back on this member for unknown modes, so it must record the
            // combination used here.
            blendedQuadMode = kQuadShape;
        }
        for (int i = run.first; i < run.first + run.count; ++i) {
            CSpotQuad quad;
            if (!tileBatch.QuadAt(i, quad))
                continue;
            const CLightSpot& spot = *tileBatch.SpotAt(i).spot;
            AppendQuad(batch, quad, spot.colour, spot.fraction);
        }
    }
    // The session does not save the blend mode; the pass ends on alpha blending, the state after
    // Initialize.
    SetBlendMode(kBlendAlpha);
}

void CShaderRenderer::AppendQuad(const Batch& batch, const CSpotQuad& quad, CColor colour, uint8_t alpha)
{
    // The corners go round the quad, so these two triangles share the diagonal from 0 to 2.
    static constexpr int kFan[6] = {0, 1, 2, 0, 2, 3};
    float corners[4][4];
    quad.Corners(corners);
    CStreamVertex* v = Append(batch, 6);
    for (int k = 0; k < 6; ++k) {
        const float* c = corners[kFan[k]];
        // A corner holds its position in c[0] and c[1] and its texture coordinates in c[2] and
        // c[3]. Both units get the same coordinates, so two level textures lie exactly on each
        // other.
        v[k] = CStreamVertex{c[0], c[1], 0.0f, colour.r, colour.g, colour.b, alpha, c[2], c[3], c[2], c[3]};
    }
}

void CShaderRenderer::EndLightTiles(TargetSession& session)
{
    // Every stored lightmap copied into its tile, then the tiles' spots added.
    DrawTileCopies();
    // The spots must come second, since a copy drawn without blending would wipe out spots already
    // in its tile.
    DrawTileSpots();
    // The quads have to be sent while the target's framebuffer, viewport and projection are still
    // in place.
    Flush();
    tileBatch.Clear();
    glState.BindFramebuffer(0);
    SetViewport(0, 0, width, height);
    modelViewStack[stackTop] = session.modelView;
    projection = session.projection;
    MatricesChanged();
    EnableDepth(session.depthTest);
    SetCapability(GL_CULL_FACE, culling, session.culling);
    EnableStencil(session.stencilTest);
    for (int i = 0; i < 4; ++i)
        clipPlane[i] = session.clipPlane[i];
    // The plane was written directly, so the serial moves on to mark it as changed.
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
    // This only reserves storage; the texels are undefined until the clear below.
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
            // All colour channels were enabled first because glClear obeys the colour mask.
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // LightPassRuns tests this flag, so after a failure polygons are drawn with their stored
    // lightmaps.
    target.usable = complete;
    if (!complete)
        DeleteFramebufferObjects();
    lightTargets.SetSize(target.width, target.height);
    // The direct binds above bypassed glState, so what it remembers may no longer hold.
    glState.Forget();
}

void CShaderRenderer::ReleaseFramebuffer()
{
    DeleteFramebufferObjects();
    g_textureTable.lightmapTarget.usable = 0;
}

void CShaderRenderer::DeleteFramebufferObjects()
{
    // Zeroing the name makes a repeated call do nothing and keeps LightPassRuns false.
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
        framebuffer = 0;
    }
}
