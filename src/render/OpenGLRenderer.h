#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include "render/GlStateCache.h"
#include "render/Renderer.h"

class CLight;

// The renderer on OpenGL 1.1 with the multitexture, texture-combine and framebuffer-object
// extensions. One instance, g_openGLRenderer, draws into one CGlSurface at a time.
// Fixed-function state is changed only through the operations below; drawing operations
// leave texturing off on units 0 and 1 with unit 0 selected.
class COpenGLRenderer : public CRenderer {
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
    // Light passes begun into the render target since construction.
    long lightPasses = 0;
    GLuint framebuffer = 0;    // 0 = none
    GLuint renderbuffer = 0;   // depth buffer of framebuffer; 0 = none
    // Equation (a, b, c, d) of user clip plane 0: kept where a*x + b*y + c*z + d >= 0.
    double clipPlane[4] = {0.0, 0.0, 0.0, 0.0};
    // Extension entry points; null when the extension string does not name the extension.
    PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2f = nullptr;
    PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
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
    // changes nothing. Forgotten at Initialize and at every Clear.
    CGlStateCache glState{glActiveTextureARB, glBindFramebufferEXT};

    COpenGLRenderer();
    COpenGLRenderer(const COpenGLRenderer&) = delete;
    COpenGLRenderer& operator=(const COpenGLRenderer&) = delete;
    // Deletes the renderer's own framebuffer objects and context (the surface must still
    // exist), leaving the texture table alone; clears g_renderer when it points here.
    ~COpenGLRenderer() override;

    int GetApiType() override { return 1; }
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
    // Unit quad with first and second combined by mode (0 modulate, 1 alpha shape).
    void DrawBlendedQuad(CColor colour, uint8_t alpha, CTexture* first, CTexture* second, int mode) override;
    // Unit quad (1, 1), (-1, 1), (-1, -1), (1, -1) at z = 0, optionally textured.
    void DrawQuad(CColor colour, uint8_t alpha, CTexture* texture) override;
    void DrawMesh(const CMesh* mesh, const CColor* tint, int alpha) override;
    // Draws polygons with texture and lightmap, the light pass into the render target and
    // the decal passes; see the parameter meanings at CRenderer.
    void DrawPolygons(const CPolygon* polygons, int count, const CVertex* vertices, const CColor* tint,
                      int alpha, CTexture** lightmaps, CDecalSet* decalSets, bool ordinaryPass,
                      CLightList* lights, CTexture* lightmapOverride, const CObjectFrame* lightFrame) override;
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
    // 0 off, 1 alpha, 2 additive by alpha, 3 darken by alpha, 4 screen-like; others nothing.
    void SetBlendMode(int code) override;
    // 0 LEQUAL, 1 ALWAYS; others nothing.
    void SetDepthFunc(int code) override;
    long GetLightPassCount() const override { return lightPasses; }
    void DrawOverlaySegments(const CVector* ends, const CColor* colours, int segmentCount) override;
    void DrawOverlayPixels(const int16_t* xy, int count, const CColor& colour, const CColor& shadow) override;

private:
    // The camera position of GetViewFrame, read from GL once per DrawPolygons call, when
    // the first facing test needs it.
    struct ViewPoint {
        bool known = false;
        CVector position;
    };

    // One polygon of DrawPolygons with its passes.
    void DrawPolygon(const CPolygon& polygon, const CVertex* vertices, const CColor* tint, int alpha,
                     CTexture** lightmaps, CDecalSet* decalSets, bool ordinaryPass, CLightList* lights,
                     CTexture* lightmapOverride, const CObjectFrame* lightFrame, ViewPoint& view);
    // Texture units, corners and texture-matrix reset of one polygon (no passes); stored is
    // the polygon's entry of the lightmaps array (null without one), lightmap the one applied.
    void DrawSurface(const CPolygon& polygon, const CVertex* vertices, const CColor* tint, int alpha,
                     const CTexture* stored, CTexture* lightmap);
    // Begin to end: colour, coordinates and position of every corner.
    void EmitCorners(const CPolygon& polygon, const CVertex* vertices, const CColor* tint, int alpha,
                     bool hasTexture, bool hasLightmap);
    // The stored lightmap copied into the render target with a spot for every light in
    // range; returns the render target when it was drawn into, else lightmap.
    CTexture* RenderLights(const CPolygon& polygon, const CVertex* vertices, CTexture& stored,
                           const CLightList& lights, const CObjectFrame* lightFrame, CTexture* lightmap);
    // Saves matrices and state, binds the framebuffer and copies stored into the target;
    // returns whether clip plane 0 was enabled.
    bool BeginLightTarget(CTexture& stored);
    void DrawLightSpot(const CPolygon& polygon, const CTexture& stored, const CLight& light,
                       const CVector& position, float dist);
    void EndLightTarget(bool clipPlaneWasEnabled);
    // The copies (last to first) or the host's own decals (first to last) of set.
    void DrawDecals(const CDecalSet& set, bool copies, const CColor* tint, int alpha, CTexture** lightmaps,
                    CTexture* lightmap);
    // True when the camera of GetViewFrame lies in front of polygon's plane.
    bool FacesCamera(const CPolygon& polygon, const CVertex* vertices, ViewPoint& view);
    // Scales the selected unit's texture coordinates from stored's size to lightmap's.
    static void SetTargetTextureMatrix(const CTexture& stored, const CTexture& lightmap);
    void ResetTextureMatrix(int unit);

    void CreateFramebuffer();
    // Deletes the framebuffer objects and marks the render target unusable.
    void ReleaseFramebuffer();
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
    // Tells the state cache what an upload of texture changed.
    void ForgetUpload(const CTexture& texture);
};

extern COpenGLRenderer g_openGLRenderer;
