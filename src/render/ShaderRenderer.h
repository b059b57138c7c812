#pragma once

// First: the GL headers with the prototypes of OpenGL 3.3.
#include "render/ShaderGl.h"

#include <vector>

#include "render/GlStateCache.h"
#include "render/LightTargetFramebuffer.h"
#include "render/LightTargets.h"
#include "render/LightTileBatch.h"
#include "render/Matrix4.h"
#include "render/OverlayMask.h"
#include "render/Renderer.h"
#include "render/RendererCodes.h"
#include "render/ShaderPrograms.h"
#include "render/VertexStream.h"

// The renderer on programmable OpenGL: OpenGL 3.3 core, OpenGL ES 3.0 or WebGL 2, drawing
// the same pictures as the fixed-function renderer. Matrices are kept here and given to
// the shaders; corners go through one streamed vertex buffer, the polygons of one call
// with the same program and textures drawn together; a fragment's colour comes from a
// shader variant chosen from what is drawn (see CShaderPrograms). The user clip plane is
// a discard against the plane's eye-space equation in the fragment shader (WebGL 2 has
// no clip distances). GL state is changed only through the operations below.
class CShaderRenderer : public CRenderer, private CLightTargetFramebuffer {
public:
    CShaderRenderer();
    CShaderRenderer(const CShaderRenderer&) = delete;
    CShaderRenderer& operator=(const CShaderRenderer&) = delete;
    // Deletes the renderer's own objects and context (the surface must still exist);
    // clears g_renderer when it points here.
    ~CShaderRenderer() override;

    // Texture objects are OpenGL ones, as the fixed-function renderer's.
    int GetApiType() override { return kApiOpenGL; }
    // Creates a core-profile context on window, the programs, the vertex stream and the
    // light pass's render target, with the fixed-function renderer's initial state. A null
    // window does nothing; without a context the renderer draws nothing.
    void Initialize(CGlSurface* window) override;
    void SetFieldOfView(float fov) override;
    void SetPerspective(float fov, float zNear, float zFar) override;
    void Clear(uint32_t rgb) override;
    void PushMatrix() override;
    void PopMatrix() override;
    void LoadIdentity() override;
    void Translate(float x, float y, float z) override;
    void Scale(float x, float y, float z) override;
    void Rotate(float angle, float x, float y, float z) override;
    CObjectFrame GetViewFrame() override;
    void DrawSampleTriangle() override;
    void Present() override;
    void Shutdown() override;
    void ApplyObjectFrame(const CObjectFrame* frame) override;
    void ApplyCameraFrame(const CObjectFrame* frame) override;
    bool ProjectToScreen(const CVector* point, int* x, int* y) override;
    bool GetPixelGrid(int& gridWidth, int& gridHeight, float& gridFocalLength) override;
    CVector ScreenToWorldDirection(int x, int y) override;
    void DrawBlendedQuad(CColor colour, uint8_t alpha, CTexture* first, CTexture* second, int mode) override;
    void DrawQuad(CColor colour, uint8_t alpha, CTexture* texture) override;
    void DrawPolygons(const CPolygon* polygons, int count, const CVertex* vertices, const CColor* tint,
                      int alpha, CTexture** lightmaps, CDecalSet* decalSets, bool ordinaryPass,
                      CLightList* lights, CTexture* lightmapOverride, const CObjectFrame* lightFrame) override;
    void EnableDepth(bool on) override;
    void EnableDepthWrite(bool on) override;
    void SetFrontFaceClockwise(bool clockwise) override;
    bool IsFrontFaceClockwise() override { return frontFaceClockwise; }
    void EnableStencil(bool on) override;
    void StencilWrite(uint8_t ref) override;
    void StencilEqual(uint8_t ref) override;
    void StencilIncrement(uint8_t ref, bool alsoOnDepthFail) override;
    void StencilDecrement(uint8_t ref, bool alsoOnDepthFail) override;
    void EnableColorWrite(bool on) override;
    void EnableCulling(bool on) override;
    void SetClipPlane(const CVector* normal, const CVector* point) override;
    void DisableClipPlane() override;
    void SetScissor(int x, int y, int scissorWidth, int scissorHeight) override;
    void DisableScissor() override;
    void SetBlendMode(int code) override;
    void SetDepthFunc(int code) override;
    long GetLightPassCount() const override { return lightPasses; }
    // Draw calls count glDrawArrays calls (each a batch of polygons).
    CRenderCounts GetCounts() const override;
    DriverNames GetDriverNames() const override;
    void BeginLightPreparation() override;
    void PrepareLights(const CPolygon* polygons, int count, const CVertex* vertices, CTexture** lightmaps,
                       CDecalSet* decalSets, bool ordinaryPass, CLightList* lights,
                       const CObjectFrame* lightFrame) override;
    void EndLightPreparation() override;
    bool IsLightPreparationFull() const override { return preparationFull; }
    void SetLightPreparationEye(const CVector& eye) override;
    void DrawOverlaySegments(const CVector* ends, const CColor* colours, int segmentCount) override;
    void DrawOverlayPixels(const int16_t* xy, int count, const CColor& colour, const CColor& shadow) override;

    // True while a context exists.
    bool HasContext() const { return glContext; }
    // Placement of the lit lightmaps in the render target (g_textureTable.lightmapTarget).
    CLightTargets lightTargets;

private:
    // The camera position, found once per DrawPolygons call when a facing test needs it.
    struct ViewPoint {
        bool known = false;
        CVector position;
    };
    // Scale and offset from a polygon's lightmap coordinates to those of the lightmap it
    // is drawn with: the identity, or into a tile of the render target.
    struct LightmapMapping {
        float scaleU = 1.0f;
        float scaleV = 1.0f;
        float offsetU = 0.0f;
        float offsetV = 0.0f;
    };
    // What the pending corners are drawn with: program, primitive and the texture of
    // each unit (0: none) with its wrap (GL_CLAMP_TO_EDGE: sampled against a black
    // border; 0: the object's own parameters) and minification filter.
    struct Batch {
        CShaderPrograms::ECombine combine = CShaderPrograms::kColour;
        GLenum mode = GL_TRIANGLES;
        GLuint texture[2] = {0, 0};
        GLint wrap[2] = {0, 0};
        GLint minFilter[2] = {0, 0};

        bool operator==(const Batch& other) const;
        // Unit's texture from texture with wrap.
        void SetUnit(int unit, const CTexture& texture, GLint wrap);
    };
    // State the light pass sets aside while it draws into the render target.
    struct TargetSession {
        bool bound = false;
        // A polygon of the session has a tile: from then on the target is not emptied
        // within the session.
        bool holding = false;
        CMatrix4 modelView;
        CMatrix4 projection;
        bool depthTest = false;
        bool stencilTest = false;
        bool culling = false;
        bool scissorTest = false;
        float clipPlane[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    };
    static constexpr int kStackDepth = 32;

    // --- drawing (ShaderPolygonDrawing.cpp) ---
    void DrawPolygon(const CPolygon& polygon, const CVertex* vertices, const CColor* tint, int alpha,
                     CTexture** lightmaps, CDecalSet* decalSets, bool ordinaryPass, CTexture* lightmapOverride,
                     const CLightTile* tile, ViewPoint& view);
    void DrawSurface(const CPolygon& polygon, const CVertex* vertices, const CColor* tint, int alpha,
                     CTexture* lightmap, const LightmapMapping& mapping);
    void DrawDecals(const CDecalSet& set, bool copies, const CColor* tint, int alpha, CTexture** lightmaps,
                    CTexture* lightmap);
    bool FacesCamera(const CPolygon& polygon, const CVertex* vertices, ViewPoint& view);
    static LightmapMapping TileMapping(const CLightTile& tile);
    static bool HasDecals(const CPolygon& polygon, const CDecalSet* decalSets);
    // The unit quad (1, 1), (-1, 1), (-1, -1), (1, -1) at z = 0 in colour, with
    // coordinates (0, 1), (1, 1), (1, 0), (0, 0) on both units.
    void DrawUnitQuad(const Batch& batch, CColor colour, uint8_t alpha);

    // --- batches ---
    // Draws the pending corners when batch differs from theirs; then room for count
    // more corners drawn with batch.
    CStreamVertex* Append(const Batch& batch, int count);
    // Draws the pending corners with their program and textures.
    void Flush();

    // --- textures (ShaderTextures.cpp) ---
    // Creates the texture object of a file texture when there is none; true when it can be
    // applied.
    bool Prepare(CTexture* texture);
    // Uploads a dirty dynamic texture.
    void PrepareDynamic(CTexture& texture);
    void UploadFileTexture(CTexture& texture);
    void UploadDynamicTexture(CTexture& texture);
    // The texture, its texels uploaded (RGBA, from rows of 4 bytes with the red, green and
    // blue bytes at those offsets, alpha from alphaOffset or opaque when it is negative,
    // colour zeroed when alphaOnly), with repeat wrapping and linear filtering.
    void UploadTexels(CTexture& texture, int red, int green, int blue, int alphaOffset, bool alphaOnly);
    // Levels 1 on of the texture bound on unit 0 from its texels in uploadTexels (which
    // it overwrites).
    void UploadMipmaps(int width, int height);
    void ForgetUpload(const CTexture& texture);
    // Binds the batch's textures with the wrap they are sampled with.
    void BindBatchTextures(const Batch& batch);

    // --- the light pass (ShaderLightPass.cpp) ---
    bool LightPassRuns(CTexture** lightmaps, const CLightList* lights, const CTexture* lightmapOverride) const;
    // PlaceLightTiles (LightTilePlacement.h) within session's framebuffer bind.
    int PrepareLightTiles(const CPolygon* polygons, int first, int count, const CVertex* vertices,
                          CTexture** lightmaps, CDecalSet* decalSets, bool ordinaryPass,
                          const CLightList& lights, const CObjectFrame* lightFrame, ViewPoint& view,
                          TargetSession& session, const CLightTile** tiles, bool* full);
    // Sets state aside, binds the framebuffer and views the whole target in its texels;
    // empties tileBatch.
    void BeginLightTiles(TargetSession& session);
    // Every stored lightmap of tileBatch drawn into its tile, without blending.
    void DrawTileCopies();
    // Every spot of tileBatch added into its tile, cut to it (CSpotQuad), with screen
    // blending, in the order of CLightTileBatch::OrderSpots: a draw per run. Leaves alpha
    // blending on.
    void DrawTileSpots();
    // Two triangles of quad in colour (its s, t on both units).
    void AppendQuad(const Batch& batch, const CSpotQuad& quad, CColor colour, uint8_t alpha);
    // The tiles of tileBatch drawn (DrawTileCopies, then DrawTileSpots), then the state
    // of before BeginLightTiles.
    void EndLightTiles(TargetSession& session);
    void CreateFramebuffer(int width, int height) override;
    void ReleaseFramebuffer() override;
    void DeleteFramebufferObjects();

    // --- state ---
    // The matrices changed: the shaders are given them again.
    void MatricesChanged() { ++matrixSerial; }
    CShaderPrograms::Uniforms CurrentUniforms();
    void SetViewport(int x, int y, int w, int h);
    // Sets a capability and keeps what it was set to.
    void SetCapability(GLenum capability, bool& known, bool on);
    void ReleaseContext();
    bool PrepareOverlayTexture();
    // Overlay drawing: depth, stencil, culling, blending and clipping off, then back.
    struct OverlayState {
        bool depthTest, stencilTest, culling, blending;
        float clipPlane[4];
    };
    OverlayState BeginOverlay();
    void EndOverlay(const OverlayState& saved);

    CGlSurface* surface = nullptr;
    bool glContext = false;
    int width = 0;
    int height = 0;
    float focalLength = 0.0f;
    bool frontFaceClockwise = true;

    // Matrices: the model-view stack and the projection, their product when matrixSerial
    // has moved on from productSerial.
    CMatrix4 modelViewStack[kStackDepth];
    int stackTop = 0;
    CMatrix4 projection;
    CMatrix4 modelViewProjection;
    unsigned matrixSerial = 1;
    unsigned productSerial = 0;
    // The eye-space clip plane; (0, 0, 0, 1) keeps everything.
    float clipPlane[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    unsigned clipSerial = 1;
    // Capabilities as last set.
    bool depthTest = true;
    bool stencilTest = false;
    bool culling = true;
    bool blending = true;
    bool scissorTest = false;

    CGlStateCache::ActiveTextureCall activeTexture = nullptr;
    CGlStateCache::BindFramebufferCall bindFramebuffer = nullptr;
    CGlStateCache glState{activeTexture, bindFramebuffer};
    CShaderPrograms programs;
    CVertexStream stream;
    Batch pending;
    long long drawCalls = 0;
    // The last DrawBlendedQuad mode of 0 (modulate) and 1 (shape): other modes draw as it.
    int blendedQuadMode = 0;
    // Texels converted for an upload; kept at the largest texture's size.
    std::vector<uint8_t> uploadTexels;

    // The light pass.
    GLuint framebuffer = 0;
    long lightPasses = 0;
    // The tiles of the open session still to be drawn.
    CLightTileBatch tileBatch;
    const CLightTile* decalTile = nullptr;
    bool preparing = false;
    bool preparationFull = false;
    ViewPoint preparationView;
    TargetSession preparationSession;
    int polygonCallDepth = 0;

    // The overlay pixels' mask texture (0: not made yet).
    COverlayMask overlayMask;
    GLuint overlayTexture = 0;
    int overlayTextureWidth = 0;
    int overlayTextureHeight = 0;
};

extern CShaderRenderer g_shaderRenderer;
