#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "math/Color.h"
#include "math/ObjectFrame.h"
#include "math/Vector.h"
#include "render/PolygonBatchKey.h"
#include "render/RenderCounts.h"
#include "render/RendererCodes.h"

class CDecalSet;
class CGlSurface;
class CLightList;
class CMesh;
class CPolygon;
class CTexture;
class CVertex;

// The drawing interface. Every operation of the base class does nothing (or returns a
// neutral value) so that a renderer can implement a subset. Angles are in degrees.
class CRenderer {
public:
    virtual ~CRenderer() {}

    // One of the kApi codes of RendererCodes.h.
    virtual int GetApiType() { return kApiNone; }
    virtual void Initialize(CGlSurface* /*window*/) {}
    virtual void SetFieldOfView(float /*fov*/) {}
    virtual void SetPerspective(float /*fov*/, float /*zNear*/, float /*zFar*/) {}
    // rgb: red in bits 0-7, green 8-15, blue 16-23.
    virtual void Clear(uint32_t /*rgb*/) {}
    virtual void PushMatrix() {}
    virtual void PopMatrix() {}
    virtual void LoadIdentity() {}
    virtual void Translate(float /*x*/, float /*y*/, float /*z*/) {}
    virtual void Scale(float /*x*/, float /*y*/, float /*z*/) {}
    virtual void Rotate(float /*angle*/, float /*x*/, float /*y*/, float /*z*/) {}
    // The camera frame recovered from the current model-view matrix.
    virtual CObjectFrame GetViewFrame() { return CObjectFrame(); }
    virtual void BeginScene() {}
    virtual void DrawSampleTriangle() {}
    virtual void EndScene() {}
    virtual void Present() {}
    virtual void Shutdown() {}
    virtual void ApplyObjectFrame(const CObjectFrame* /*frame*/) {}
    virtual void ApplyCameraFrame(const CObjectFrame* /*frame*/) {}
    // Camera-space point to view pixels; false behind, too close or far off screen.
    virtual bool ProjectToScreen(const CVector* /*point*/, int* /*x*/, int* /*y*/) { return false; }
    // Unit world direction of the ray through a view pixel (from the top-left corner).
    virtual CVector ScreenToWorldDirection(int /*x*/, int /*y*/) { return CVector(); }
    // The view's pixel grid: its size and the focal length in pixels that
    // ProjectToScreen uses; false when there is no projection yet.
    virtual bool GetPixelGrid(int& /*width*/, int& /*height*/, float& /*focalLength*/) { return false; }
    virtual void DrawBlendedQuad(CColor /*colour*/, uint8_t /*alpha*/, CTexture* /*first*/, CTexture* /*second*/,
                                 int /*mode: a kQuad code*/) {}
    virtual void DrawQuad(CColor /*colour*/, uint8_t /*alpha*/, CTexture* /*texture*/) {}
    // DrawPolygons(mesh's polygons and vertices, tint, alpha, null, null, true, null, null,
    // null); a null mesh draws nothing.
    virtual void DrawMesh(const CMesh* mesh, const CColor* tint, int alpha);
    virtual void DrawPolygons(const CPolygon* /*polygons*/, int /*count*/, const CVertex* /*vertices*/,
                              const CColor* /*tint*/, int /*alpha*/, CTexture** /*lightmaps*/,
                              CDecalSet* /*decalSets*/, bool /*ordinaryPass*/, CLightList* /*lights*/,
                              CTexture* /*lightmapOverride*/, const CObjectFrame* /*lightFrame*/) {}
    // DrawPolygons(polygons + first, count, vertices, null, 255, lightmaps, decalSets, true,
    // lights, null, null), with the corners, colours, textures and coordinates of all
    // polygonCount polygons kept by the renderer under key from the first call on, so that
    // later calls (of any part first .. first + count - 1) send only what changed: those
    // must stay as they were at the first call (the owner makes a new key when they
    // change), while lightmap texels, decals, enable flags and lights may change at any
    // time. A renderer without batches draws as DrawPolygons.
    virtual void DrawPolygonBatch(const std::shared_ptr<CPolygonBatchKey>& key, const CPolygon* polygons,
                                  int polygonCount, int first, int count, const CVertex* vertices,
                                  CTexture** lightmaps, CDecalSet* decalSets, CLightList* lights);
    virtual void EnableDepth(bool /*on*/) {}
    virtual void EnableDepthWrite(bool /*on*/) {}
    virtual void SetFrontFaceClockwise(bool /*clockwise*/) {}
    virtual bool IsFrontFaceClockwise() { return true; }
    virtual void EnableStencil(bool /*on*/) {}
    virtual void StencilWrite(uint8_t /*ref*/) {}
    virtual void StencilEqual(uint8_t /*ref*/) {}
    virtual void StencilIncrement(uint8_t /*ref*/, bool /*alsoOnDepthFail*/) {}
    virtual void StencilDecrement(uint8_t /*ref*/, bool /*alsoOnDepthFail*/) {}
    virtual void EnableColorWrite(bool /*on*/) {}
    virtual void EnableCulling(bool /*on*/) {}
    virtual void SetClipPlane(const CVector* /*normal*/, const CVector* /*point*/) {}
    virtual void DisableClipPlane() {}
    // Limits drawing to the view pixels x .. x + width - 1, y .. y + height - 1 (y from the
    // bottom row), until DisableScissor.
    virtual void SetScissor(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
    virtual void DisableScissor() {}
    // kBlend codes.
    virtual void SetBlendMode(int /*code*/) {}
    // kDepth codes.
    virtual void SetDepthFunc(int /*code*/) {}
    // Light passes drawn into the render target (one per lit lightmap drawn into a tile)
    // since the renderer was made; 0 for a renderer without them.
    virtual long GetLightPassCount() const { return 0; }
    // Light passes, framebuffer binds and draw calls since the renderer was made; zeros
    // for a renderer that does not count them.
    virtual CRenderCounts GetCounts() const { return CRenderCounts(); }
    // The driver's names for itself, as its vendor, renderer and version strings; empty
    // where there is no driver.
    struct DriverNames {
        std::string vendor;
        std::string renderer;
        std::string version;
    };
    virtual DriverNames GetDriverNames() const { return DriverNames(); }
    // Lit lightmaps made ahead of drawing: between BeginLightPreparation and
    // EndLightPreparation, with the model-view matrix the polygons will be drawn with (or
    // the eye SetLightPreparationEye gave) and no other operation in between,
    // PrepareLights takes the arguments of a DrawPolygons call to come (the light pass's
    // ones) and draws the lit lightmaps that call will use, all the calls' in one
    // framebuffer bind. The picture is the same as without; the
    // calls to come must follow in the same order, with nothing lit drawn in between.
    // A renderer without light passes does nothing.
    virtual void BeginLightPreparation() {}
    virtual void PrepareLights(const CPolygon* /*polygons*/, int /*count*/, const CVertex* /*vertices*/,
                               CTexture** /*lightmaps*/, CDecalSet* /*decalSets*/, bool /*ordinaryPass*/,
                               CLightList* /*lights*/, const CObjectFrame* /*lightFrame*/)
    {
    }
    virtual void EndLightPreparation() {}
    // Within a preparation: the later PrepareLights calls' polygons are seen from eye, the
    // position of the camera they will be drawn with (GetViewFrame's then), instead of
    // from the model-view matrix's camera. Calls to come from several cameras (the passes
    // of a frame with mirrors) are so prepared in one bind.
    virtual void SetLightPreparationEye(const CVector& /*eye*/) {}
    // True once a PrepareLights call since BeginLightPreparation found the render target
    // full: that call and the later ones were not (or only partly) prepared. The calls
    // prepared before it are to be drawn before the next BeginLightPreparation, which then
    // starts from an empty target, so that tiles are never drawn over while draws that
    // sample them wait to be issued.
    virtual bool IsLightPreparationFull() const { return false; }
    // Overlay drawing, over everything drawn so far: plain lines and pixels with depth
    // test, stencil test, clip plane, culling, blending and texturing off; all state is
    // as before afterwards. Segments: ends 2i and 2i + 1 in colours[i], with the current
    // matrices. Pixels: count (x, y) pairs in view pixels from the top-left corner, each
    // in colour over a one-pixel shadow to its lower right.
    virtual void DrawOverlaySegments(const CVector* /*ends*/, const CColor* /*colours*/, int /*segmentCount*/) {}
    virtual void DrawOverlayPixels(const int16_t* /*xy*/, int /*count*/, const CColor& /*colour*/,
                                   const CColor& /*shadow*/) {}
};

// The program's one renderer; set by the dialog's initialisation (or a test).
extern CRenderer* g_renderer;
