#pragma once

#include <memory>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>

#include "render/GlStateCache.h"
#include "render/LightTargetFramebuffer.h"
#include "render/LightTargets.h"
#include "render/LightTileBatch.h"
#include "render/LightTilePlacement.h"
#include "render/OverlayMask.h"
#include "render/PolygonBatchLayout.h"
#include "render/Renderer.h"
#include "texture/Texture.h"

class CLight;

// The renderer on OpenGL 1.1 with the multitexture, texture-combine and framebuffer-object
// extensions. One instance, g_openGLRenderer, draws into one CGlSurface at a time.
// Fixed-function state is changed only through the operations below; drawing operations
// leave texturing off on units 0 and 1 with unit 0 selected.
class COpenGLRenderer : public CRenderer, private CLightTargetFramebuffer {
public:
    // The surface given to Initialize; null before.
    CGlSurface* window = nullptr;
    // The surface drawn into, taken from window at Initialize; null = none.
    CGlSurface* deviceContext = nullptr;
    // True while a GL context exists on deviceContext.
    bool glContext = false;
    int width = 0;
    int height = 0;
    // (height / 2) / tan(fov / 2) in pixels; 0 until the first SetPerspective.
    float focalLength = 0.0f;
    bool frontFaceClockwise = true;
    // True only while the light pass draws into the render target.
    bool renderingToTarget = false;
    // Lit lightmaps drawn into the render target since construction.
    long lightPasses = 0;
    // Primitives sent (glBegin ... glEnd, or a run of a batch in one glMultiDrawArrays)
    // since construction, the overlay's not included.
    long long drawCalls = 0;
    GLuint framebuffer = 0;    // 0 = none
    GLuint renderbuffer = 0;   // depth buffer of framebuffer; 0 = none
    // The second light target (made when a frame first needs a second filling, of the
    // first's size) and its framebuffer; 0 = none.
    CTexture secondTarget;
    GLuint secondFramebuffer = 0;
    // Equation (a, b, c, d) of user clip plane 0: kept where a*x + b*y + c*z + d >= 0.
    double clipPlane[4] = {0.0, 0.0, 0.0, 0.0};
    // Extension entry points; null when the extension string does not name the extension.
    PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2f = nullptr;
    PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
    PFNGLGENBUFFERSARBPROC glGenBuffersARB = nullptr;
    PFNGLBINDBUFFERARBPROC glBindBufferARB = nullptr;
    PFNGLBUFFERDATAARBPROC glBufferDataARB = nullptr;
    PFNGLBUFFERSUBDATAARBPROC glBufferSubDataARB = nullptr;
    PFNGLDELETEBUFFERSARBPROC glDeleteBuffersARB = nullptr;
    PFNGLMULTIDRAWARRAYSEXTPROC glMultiDrawArraysEXT = nullptr;
    PFNGLGENFRAMEBUFFERSEXTPROC glGenFramebuffersEXT = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC glBindFramebufferEXT = nullptr;
    PFNGLGENRENDERBUFFERSEXTPROC glGenRenderbuffersEXT = nullptr;
    PFNGLBINDRENDERBUFFEREXTPROC glBindRenderbufferEXT = nullptr;
    PFNGLRENDERBUFFERSTORAGEEXTPROC glRenderbufferStorageEXT = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC glFramebufferRenderbufferEXT = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC glFramebufferTexture2DEXT = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC glCheckFramebufferStatusEXT = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC glDeleteFramebuffersEXT = nullptr;
    PFNGLDELETERENDERBUFFERSEXTPROC glDeleteRenderbuffersEXT = nullptr;
    // Texture-unit, blend and depth state and the framebuffer binding as last set; every
    // texture-unit call of the drawing operations goes through it and is skipped when it
    // changes nothing; so do the array buffer and client arrays of the polygon batches.
    // Forgotten at Initialize and at every Clear.
    CGlStateCache glState{glActiveTextureARB, glBindFramebufferEXT};
    // Placement of the lit lightmaps in the render targets (g_textureTable.lightmapTarget
    // and secondTarget).
    CLightTargets lightTargets;
    // Light target 0 (g_textureTable.lightmapTarget) or 1 (secondTarget).
    CTexture& TargetTexture(int target);

    COpenGLRenderer();
    COpenGLRenderer(const COpenGLRenderer&) = delete;
    COpenGLRenderer& operator=(const COpenGLRenderer&) = delete;
    // Deletes the renderer's own framebuffer objects and context (the surface must still
    // exist), leaving the texture table alone; clears g_renderer when it points here.
    ~COpenGLRenderer() override;

    int GetApiType() override { return kApiOpenGL; }
    // Creates the context on window, sets the initial state (depth LEQUAL, culling with
    // clockwise front faces, alpha blending, smooth shading), fetches the extension entry
    // points and creates the framebuffer of the light pass. A null window does nothing; a
    // context that cannot be created leaves the renderer without one; an existing context
    // is shut down first. The surface must outlive the context.
    void Initialize(CGlSurface* window) override;
    // SetPerspective(fov, 0.1, 1000).
    void SetFieldOfView(float fov) override;
    // Viewport, projection (fov in degrees, aspect width / height) and focalLength.
    void SetPerspective(float fov, float zNear, float zFar) override;
    // Colour (alpha 0), depth and stencil cleared together.
    void Clear(uint32_t rgb) override;
    void PushMatrix() override;
    void PopMatrix() override;
    void LoadIdentity() override;
    void Translate(float x, float y, float z) override;
    void Scale(float x, float y, float z) override;
    void Rotate(float angle, float x, float y, float z) override;
    // The camera frame of the current model-view matrix (in the coordinates of an object
    // frame applied after the camera).
    CObjectFrame GetViewFrame() override;
    void BeginScene() override;
    // Red (1, 1), green (-1, 1), blue (-1, -1) in the plane z = 0.
    void DrawSampleTriangle() override;
    void EndScene() override;
    void Present() override;
    // Releases the API textures, the framebuffer and the context (the textures and the
    // framebuffer only while a context exists); safe to repeat.
    void Shutdown() override;
    // Multiplies by the object-to-world matrix of frame.
    void ApplyObjectFrame(const CObjectFrame* frame) override;
    // Multiplies by the world-to-camera matrix of frame.
    void ApplyCameraFrame(const CObjectFrame* frame) override;
    // Camera-space point (x left, y up, z forward) to pixels from the top-left corner.
    // False with x and y untouched when z <= 0.00001; false with them written when either
    // is 32000 or more away from 0.
    bool ProjectToScreen(const CVector* point, int* x, int* y) override;
    // Unit world direction through pixel (x, y); before any projection (focalLength not
    // positive) (0, 0, 1), the direction the demos look along with their camera at rest.
    CVector ScreenToWorldDirection(int x, int y) override;
    bool GetPixelGrid(int& gridWidth, int& gridHeight, float& gridFocalLength) override;
    // Unit quad with first and second combined by mode (0 modulate, 1 alpha shape).
    void DrawBlendedQuad(CColor colour, uint8_t alpha, CTexture* first, CTexture* second, int mode) override;
    // Unit quad (1, 1), (-1, 1), (-1, -1), (1, -1) at z = 0, optionally textured.
    void DrawQuad(CColor colour, uint8_t alpha, CTexture* texture) override;
    // Draws polygons with texture and lightmap, the light pass into the render target and
    // the decal passes; see the parameter meanings at CRenderer.
    void DrawPolygons(const CPolygon* polygons, int count, const CVertex* vertices, const CColor* tint,
                      int alpha, CTexture** lightmaps, CDecalSet* decalSets, bool ordinaryPass,
                      CLightList* lights, CTexture* lightmapOverride, const CObjectFrame* lightFrame) override;
    // The polygons the light pass does not light and that have no decals are drawn from
    // the batch's array buffer, a glMultiDrawArrays per run, their lightmaps from its atlas
    // (a lightmap uploaded since is copied there again first); the others as DrawPolygons
    // draws them, in their order. Polygons of one call do not overlap on the screen (a
    // convex sector's), so the order between the two kinds leaves the picture as it is.
    void DrawPolygonBatch(const std::shared_ptr<CPolygonBatchKey>& key, const CPolygon* polygons,
                          int polygonCount, int first, int count, const CVertex* vertices, CTexture** lightmaps,
                          CDecalSet* decalSets, CLightList* lights) override;
    void EnableDepth(bool on) override;
    void EnableDepthWrite(bool on) override;
    void SetFrontFaceClockwise(bool clockwise) override;
    bool IsFrontFaceClockwise() override;
    void EnableStencil(bool on) override;
    // Always passes; writes ref where drawn.
    void StencilWrite(uint8_t ref) override;
    // Passes where the stencil equals ref; keeps it.
    void StencilEqual(uint8_t ref) override;
    // Passes where equal to ref; increments where the depth test passes (and where it
    // fails when alsoOnDepthFail).
    void StencilIncrement(uint8_t ref, bool alsoOnDepthFail) override;
    void StencilDecrement(uint8_t ref, bool alsoOnDepthFail) override;
    void EnableColorWrite(bool on) override;
    // On: culling with the stored front-face orientation re-applied.
    void EnableCulling(bool on) override;
    // Keeps the side of the plane through point that normal points to.
    void SetClipPlane(const CVector* normal, const CVector* point) override;
    void DisableClipPlane() override;
    void SetScissor(int x, int y, int width, int height) override;
    void DisableScissor() override;
    // 0 off, 1 alpha, 2 additive by alpha, 3 darken by alpha, 4 screen-like; others nothing.
    void SetBlendMode(int code) override;
    // 0 LEQUAL, 1 ALWAYS; others nothing.
    void SetDepthFunc(int code) override;
    long GetLightPassCount() const override { return lightPasses; }
    CRenderCounts GetCounts() const override;
    DriverNames GetDriverNames() const override;
    void BeginLightPreparation() override;
    // The light pass of DrawPolygons for polygons, ahead of drawing them.
    void PrepareLights(const CPolygon* polygons, int count, const CVertex* vertices, CTexture** lightmaps,
                       CDecalSet* decalSets, bool ordinaryPass, CLightList* lights,
                       const CObjectFrame* lightFrame) override;
    void EndLightPreparation() override;
    void SetLightPreparationEye(const CVector& eye) override;
    bool IsLightPreparationFull() const override { return preparation.full; }
    void DrawOverlaySegments(const CVector* ends, const CColor* colours, int segmentCount) override;
    void DrawOverlayPixels(const int16_t* xy, int count, const CColor& colour, const CColor& shadow) override;

private:
    // Makes the overlay texture on first use; false when it cannot be made.
    bool PrepareOverlayTexture();
    // The camera position of GetViewFrame, read from GL once per DrawPolygons call, when
    // the first facing test needs it.
    struct ViewPoint {
        bool known = false;
        CVector position;
    };

    // Scale and offset from a polygon's lightmap coordinates to those of the lightmap it is
    // drawn with: the identity, or into a tile of the render target.
    struct LightmapMapping {
        float scaleU = 1.0f;
        float scaleV = 1.0f;
        float offsetU = 0.0f;
        float offsetV = 0.0f;
        float U(float u) const { return u * scaleU + offsetU; }
        float V(float v) const { return v * scaleV + offsetV; }
    };
    // Polygons whose lit lightmaps one PrepareLightTiles call places.
    static constexpr int kLightBatch = kLightTilePolygons;

    // One DrawPolygons call, handed down to each of its steps and, changed, to the decal
    // calls it makes (no decal sets and no lights, the host's lightmap as override).
    struct PolygonCall {
        const CVertex* vertices;
        const CColor* tint;
        int alpha;
        CTexture** lightmaps;
        CDecalSet* decalSets;
        bool ordinaryPass;
        CTexture* lightmapOverride;
        // The outermost call found source-over blending on: opaque surfaces are drawn
        // without it, as they come out the same, and that call ends with it on again.
        bool opaqueUnblended;
        // In a decal call, the tile holding the host's lit lightmap (or null).
        const CLightTile* decalTile;
        // The camera, read when the first facing test needs it.
        ViewPoint* view;
    };
    // The framebuffer bind of the light pass: whether it is bound, whether clip plane 0
    // was enabled before, and whether a polygon of the session has a tile (from then on
    // the target is not emptied within the session).
    struct TileSession {
        bool bound = false;
        bool clipPlaneWasEnabled = false;
        bool holding = false;
    };
    // Lit lightmaps made ahead between BeginLightPreparation and EndLightPreparation:
    // whether that is under way, whether the target ran full, the camera of the prepared
    // polygons and the framebuffer bind.
    struct LightPreparation {
        bool active = false;
        bool full = false;
        ViewPoint view;
        TileSession session;
    };

    // An array buffer holding the corners of several batches, one after the other, so
    // that drawing one batch after another sets the array pointers once.
    struct BatchArena {
        GLuint buffer = 0;  // 0: free
        // The corners' lightmap coordinates, at the same places: in the atlas, or in a
        // light tile while the polygon is lit.
        GLuint lightmapBuffer = 0;
        int capacity = 0;   // corners
        int used = 0;
        int batches = 0;    // holding corners here
    };
    // Corners an arena holds at least (36 bytes each, in its two buffers).
    static constexpr int kArenaCorners = 1 << 16;

    // A polygon batch kept under a key: its layout, the corners in an arena's array
    // buffer, the lightmaps in an atlas texture, and the polygons a call selects, run by
    // run.
    struct KeptBatch {
        std::weak_ptr<CPolygonBatchKey> owner;
        unsigned serial = 0;
        const CPolygon* polygons = nullptr;
        int count = 0;
        CPolygonBatchLayout layout;
        // Per slot: the lightmap's dynamicUploads that the atlas copy holds.
        std::vector<uint32_t> uploadsSeen;
        // The lightmap coordinates the arena's lightmap buffer holds for the batch's
        // corners, and the corners changed since the last upload (first, end).
        std::vector<CPolygonBatchLayout::LightmapCoord> lightmapCoords;
        int changedFirst = 0;
        int changedEnd = 0;
        // Per group and run entry: first corner, corner count and index of the selected
        // polygons. A group is the lightmap texture on unit 1 (kAtlasGroup or the light
        // target after it); group g's entries start at g * runEntries.size().
        std::vector<GLint> firsts;
        std::vector<GLsizei> counts;
        std::vector<int> selectedPolygons;
        // Per group and run (group g at g * runs.size()): polygons selected by the call
        // under way.
        std::vector<int> selected;
        int arena = -1;     // into batchArenas; -1 none
        int base = 0;       // the first corner's place in the arena
        GLuint atlas = 0;
    };

    // The polygons of call, with the light pass for lights seen from lightFrame; with a
    // batch, whose polygon batchFirst is polygons[0], those it can draw (lit or not) are
    // selected and drawn from it after each filling of the light pass.
    void DrawPolygonCall(const PolygonCall& call, const CPolygon* polygons, int count, CLightList* lights,
                         const CObjectFrame* lightFrame, KeptBatch* batch = nullptr, int batchFirst = 0);
    // The batch kept under key for these polygons, made on first use; null without the
    // entry points or when the key names other polygons.
    KeptBatch* FindBatch(const std::shared_ptr<CPolygonBatchKey>& key, const CPolygon* polygons, int count,
                         const CVertex* vertices, CTexture** lightmaps);
    // Lays out polygons and makes the array buffer and the atlas; false when GL cannot.
    bool MakeBatch(KeptBatch& batch, const CPolygon* polygons, int count, const CVertex* vertices,
                   CTexture** lightmaps);
    void ReleaseBatch(KeptBatch& batch);
    // Places corners in an arena with room (a new one when none has); false when GL
    // cannot make the buffer.
    bool PlaceCorners(KeptBatch& batch, const CPolygonBatchLayout& layout);
    // Deletes an arena's buffers and frees its place.
    void DeleteArena(BatchArena& arena);
    // Releases the batches whose owners dropped their keys.
    void SweepBatches();
    void ReleaseBatches();
    // The groups of a batch's draws: the atlas, then each light target.
    static constexpr int kAtlasGroup = 0;
    static constexpr int kBatchGroups = 3;
    // True when polygon i of call, lit from tile (or null), is drawn from batch (then
    // selected for its run and group, its lightmap coordinates set).
    bool SelectForBatch(const PolygonCall& call, KeptBatch& batch, int i, const CPolygon& polygon,
                        const CLightTile* tile);
    // The selected polygons of every run, group by group; afterwards the current colour and coordinates
    // are those the last polygon's last corner leaves when drawn on its own.
    void DrawBatchRuns(const PolygonCall& call, KeptBatch& batch);
    // Copies slot's lightmap texels into the atlas.
    void CopyToAtlas(KeptBatch& batch, int slot);
    // Units 0 and 1 of a textured polygon with a lightmap: texture repeated on unit 0,
    // the lightmap named lightmap, clamped, on unit 1 (minFilter its minification).
    void BindTextureAndLightmap(const CTexture& texture, GLuint lightmap, GLint minFilter);
    // One polygon of call with its passes; tile holds its lit lightmap or is null.
    void DrawPolygon(const PolygonCall& call, const CPolygon& polygon, const CLightTile* tile);
    // Texture units and corners of one polygon (no passes); mapping takes its lightmap
    // coordinates to those of lightmap, the one applied.
    void DrawSurface(const PolygonCall& call, const CPolygon& polygon, CTexture* lightmap,
                     const LightmapMapping& mapping);
    // Begin to end: colour, coordinates and position of every corner.
    void EmitCorners(const PolygonCall& call, const CPolygon& polygon, bool hasTexture, bool hasLightmap,
                     const LightmapMapping& mapping);
    // Whether DrawPolygons with these arguments runs the light pass.
    bool LightPassRuns(CTexture** lightmaps, const CLightList* lights, const CTexture* lightmapOverride) const;
    // PlaceLightTiles (LightTilePlacement.h) for polygons first to count - 1 of call,
    // within session's framebuffer bind (made on the first tile to draw and left to the
    // caller to end) and with the session's holding.
    int PrepareLightTiles(const PolygonCall& call, const CPolygon* polygons, int first, int count,
                          const CLightList& lights, const CObjectFrame* lightFrame, TileSession& session,
                          const CLightTile** tiles, bool* full);
    // True when polygon has decals in decalSets.
    static bool HasDecals(const CPolygon& polygon, const CDecalSet* decalSets);
    // Saves matrices and state, binds the framebuffer and views the whole target in its
    // texels; returns whether clip plane 0 was enabled. Empties tileBatch.
    bool BeginLightTiles();
    // The tiles of tileBatch drawn (DrawTileCopies, then DrawTileSpots), then the state of
    // before BeginLightTiles.
    void EndLightTiles(const TileSession& session);
    // Whether stored's texels go into tile as an upload of its pixels (a colour lightmap
    // of one level with its pixels, of the tile's size), instead of a quad drawing it.
    static bool UploadsTexels(const CLightTile& tile, const CTexture& stored);
    // The stored lightmaps of tileBatch that UploadsTexels, uploaded into their tiles, a
    // run of tiles side by side on a shelf at a time (before the framebuffer is bound).
    void UploadTileTexels();
    // The other stored lightmaps of tileBatch drawn into their tiles, texel for texel,
    // without blending.
    void DrawTileCopies();
    // Every spot of tileBatch added into its tile, cut to it (CSpotQuad), with screen
    // blending: a draw per run of CLightTileBatch::OrderSpots. Leaves alpha blending on.
    void DrawTileSpots();
    // Units 0 and 1 set for DrawBlendedQuad; the number of textures bound (0: first
    // cannot be applied, the units as they were).
    int BindBlendedQuad(CTexture* first, CTexture* second, int mode);
    // Lightmap coordinates into tile of the render target.
    LightmapMapping TileMapping(const CLightTile& tile);
    // The copies (last to first) or the host's own decals (first to last) of set, drawn
    // with the host's lightmap (and the tile holding it lit, or null).
    void DrawDecals(const PolygonCall& host, const CDecalSet& set, bool copies, CTexture* lightmap,
                    const CLightTile* tile);
    // True when the camera of GetViewFrame lies in front of polygon's plane.
    bool FacesCamera(const CPolygon& polygon, const CVertex* vertices, ViewPoint& view);
    // The render target at its first size, or width x height texels, cleared to black,
    // with its framebuffer; the light targets take its size.
    void CreateFramebuffer();
    void CreateFramebuffer(int width, int height) override;
    // Makes secondTarget and its framebuffer, cleared to black, unless they exist or were
    // refused since the first target was made; false without them.
    bool CreateSecondTarget();
    void DeleteSecondTarget();
    // Clears the bound framebuffer's colour to black.
    static void ClearBoundTarget();
    // Every tile dropped, the next filling begun in the other target (when there can be
    // two).
    void StartNextFilling();
    // Deletes the framebuffer objects and marks the render target unusable.
    void ReleaseFramebuffer() override;
    void DeleteFramebufferObjects();
    // Deletes the framebuffer objects and the context; forgets the surface.
    void ReleaseContext();
    void FetchEntryPoints();

    // Texture units; without the multitexture extension only unit 0 exists and the
    // operations on other units do nothing (SelectUnit returns false).
    bool SelectUnit(int unit);
    void DisableUnit(int unit);
    // Unbinds the unit's texture and disables it.
    void UnbindUnit(int unit);
    // Selects and enables the unit, binds texture with linear filtering (mipmapped when
    // the texture has mipmaps) and the wrap mode; false when the unit cannot be selected.
    bool BindUnit(int unit, const CTexture& texture, GLint wrap);
    void TexCoord(int unit, float u, float v);
    // Uploads texture when it is not yet; true when it can be applied.
    bool Prepare(CTexture* texture);
    // Uploads a dirty dynamic texture.
    void PrepareDynamic(CTexture& texture);
    // Tells the state cache what an upload of texture changed and drops the lit copies
    // of its former texels.
    void ForgetUpload(const CTexture& texture);

    LightPreparation preparation;
    // The tiles of the open session still to be drawn.
    CLightTileBatch tileBatch;
    // The texels of a run of tiles, as UploadTileTexels sends them (grows, never shrinks).
    std::vector<uint8_t> tileTexels;
    // The polygon batches, by key slot (null: free), and those made since the last sweep.
    std::vector<std::unique_ptr<KeptBatch>> keptBatches;
    int batchesMadeSinceSweep = 0;
    std::vector<BatchArena> batchArenas;
    // Largest side of a batch's atlas (GL_MAX_TEXTURE_SIZE, at most 4096).
    int maxAtlasSide = 0;
    // CreateSecondTarget failed since the first target was made.
    bool secondTargetRefused = false;
    // Overlay pixels as a mask, drawn from an alpha texture at least the view's size plus
    // one (0: not made yet) with an alpha test: two quads instead of a point a pixel.
    COverlayMask overlayMask;
    GLuint overlayTexture = 0;
    int overlayTextureWidth = 0;
    int overlayTextureHeight = 0;
};

extern COpenGLRenderer g_openGLRenderer;
