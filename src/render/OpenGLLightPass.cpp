/*
 * Adds spot lights to copies of lightmaps, kept as tiles in an off-screen target. PrepareLights
 * passes polygons to PlaceLightTiles, which gets a host for its callbacks and tileBatch for its
 * tiles. The first BeginLightTiles callback of a session saves the GL state. EndLightTiles then
 * uploads the stored texels, draws the tiles that could not be uploaded, blends the spots on top
 * and restores that state. A preparation runs from BeginLightPreparation, through
 * SetLightPreparationEye and PrepareLights, to EndLightPreparation.
 */
#include "render/OpenGLRenderer.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "decal/DecalSet.h"
#include "geometry/LightList.h"
#include "geometry/Polygon.h"
#include "render/LightSpots.h"
#include "render/LightTileBatch.h"
#include "render/LightTilePlacement.h"
#include "render/RendererCodes.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

// Groups saved while drawing into the target. They are pushed in one call: Mesa 22.3
// loses the viewport when separately pushed groups are popped one after another.
constexpr GLbitfield kTargetAttributeGroups =
    GL_VIEWPORT_BIT | GL_STENCIL_BUFFER_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT;

}  // namespace

// Finishes a preparation that is still open before starting another. EndLightPreparation leaves
// preparation.full alone, so the flag can still be read here, but only before the reset below.
void COpenGLRenderer::BeginLightPreparation()
{
    EndLightPreparation();
    // The calls prepared before the target ran full are drawn: the next batch takes a
    // whole target, the other one.
    if (preparation.full)
        StartNextFilling();
    preparation = LightPreparation();
    preparation.active = true;
}

// Does nothing outside a preparation or once the target is full. LightPassRuns also rejects null
// lights, which are dereferenced below.
void COpenGLRenderer::PrepareLights(const CPolygon* polygons, int count, const CVertex* vertices,
                                    CTexture** lightmaps, CDecalSet* decalSets, bool ordinaryPass,
                                    CLightList* lights, const CObjectFrame* lightFrame)
{
    if (!preparation.active || preparation.full || !polygons || !vertices ||
        !LightPassRuns(lightmaps, lights, nullptr))
        return;
    const PolygonCall call{vertices, nullptr, 255, lightmaps, decalSets, ordinaryPass, nullptr, false, nullptr,
                           &preparation.view};
    // Only the placement matters here: the drawing call finds the tiles again.
    const CLightTile* tiles[kLightBatch];
    // Each round resumes at the polygon index the previous one returned. A full target ends the
    // loop and turns later calls away until the next BeginLightPreparation.
    for (int first = 0; first < count && !preparation.full;)
        first = PrepareLightTiles(call, polygons, first, count, *lights, lightFrame, preparation.session, tiles,
                                  &preparation.full);
}

// Sets the eye that FacesCamera gets during preparation. BeginLightPreparation resets the view, so
// this must come after it and before PrepareLights.
void COpenGLRenderer::SetLightPreparationEye(const CVector& eye)
{
    preparation.view.known = true;
    preparation.view.position = eye;
}

// Flushes the batch only if GL state was saved for it. The session is then reset, so a repeated
// call draws nothing.
void COpenGLRenderer::EndLightPreparation()
{
    if (preparation.session.bound)
        EndLightTiles(preparation.session);
    preparation.session = TileSession();
    preparation.active = false;
}

bool COpenGLRenderer::LightPassRuns(CTexture** lightmaps, const CLightList* lights,
                                    const CTexture* lightmapOverride) const
{
    return !lightmapOverride && lightmaps && lights && CanGiveLightSpots(*lights) &&
           g_textureTable.lightmapTarget.usable && framebuffer != 0;
}

// Runs the placement through a host that forwards its callbacks to this renderer. The session
// belongs to the caller and outlives the call, so several calls can fill one batch before
// EndLightTiles flushes it.
int COpenGLRenderer::PrepareLightTiles(const PolygonCall& call, const CPolygon* polygons, int first, int count,
                                       const CLightList& lights, const CObjectFrame* lightFrame,
                                       TileSession& session, const CLightTile** tiles, bool* full)
{
    struct Host final : CLightTileHost {
        COpenGLRenderer& renderer;
        const PolygonCall& call;
        TileSession& session;
        Host(COpenGLRenderer& r, const PolygonCall& c, TileSession& s) : renderer(r), call(c), session(s) {}
        bool FacesCamera(const CPolygon& polygon) override
        {
            return renderer.FacesCamera(polygon, call.vertices, *call.view);
        }
        void PrepareDynamic(CTexture& stored) override { renderer.PrepareDynamic(stored); }
        void ResizeLightTarget(int width, int height) override { renderer.ResizeLightTarget(width, height); }
        void StartNextFilling() override { renderer.StartNextFilling(); }
        void BeginLightTiles() override
        {
            // Only the first call in a session may push the matrices and attributes: EndLightTiles
            // pops them once.
            if (!session.bound) {
                session.clipPlaneWasEnabled = renderer.BeginLightTiles();
                session.bound = true;
            }
        }
    } host(*this, call, session);
    const CLightTileCall tileCall{polygons,        count, call.vertices, call.lightmaps, call.decalSets,
                                  call.ordinaryPass, &lights, lightFrame};
    return PlaceLightTiles(host, lightTargets, tileBatch, tileCall, first, session.holding, tiles, full);
}

bool COpenGLRenderer::HasDecals(const CPolygon& polygon, const CDecalSet* decalSets)
{
    return decalSets && polygon.decalSetIndex >= 0 && !decalSets[polygon.decalSetIndex].IsEmpty();
}

// Returns whether clip plane 0 was enabled, because the pushed attribute groups do not hold that
// flag. EndLightTiles gets it back through the session.
bool COpenGLRenderer::BeginLightTiles()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    const bool clipPlaneWasEnabled = glIsEnabled(GL_CLIP_PLANE0) == GL_TRUE;
    glPushAttrib(kTargetAttributeGroups);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // Drawing in the target's texels (bound at EndLightTiles).
    const CTexture& target = TargetTexture(lightTargets.Target());
    glViewport(0, 0, target.width, target.height);
    // The projection matrix is still the current one here. One unit becomes one texel, so a tile
    // at x 64 starts at texel column 64.
    glLoadIdentity();
    glOrtho(0.0, target.width, 0.0, target.height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    tileBatch.Clear();
    return clipPlaneWasEnabled;
}

// The sizes must match because an upload cannot scale: a 16x16 lightmap for a 32x32 tile is left
// to DrawTileCopies.
bool COpenGLRenderer::UploadsTexels(const CLightTile& tile, const CTexture& stored)
{
    // Uploaded as the stored lightmap itself was: the same texels in the same format.
    return stored.pixels && stored.usable && stored.format != kFormatAlpha && !stored.mipmaps && !stored.renderTarget &&
           tile.width == stored.width && tile.height == stored.height;
}

// Joins tiles that follow each other in the batch into runs, builds each run in tileTexels and
// sends it with one call. Tiles copied here are marked, so DrawTileCopies skips them.
void COpenGLRenderer::UploadTileTexels()
{
    CTexture& target = TargetTexture(lightTargets.Target());
    bool bound = false;
    for (int first = 0; first < tileBatch.Count();) {
        if (!UploadsTexels(*tileBatch[first].tile, *tileBatch[first].stored)) {
            ++first;
            continue;
        }
        // A run of tiles side by side on one shelf, in one upload: the texels between and
        // above them belong to no tile and stay black.
        const CLightTile& head = *tileBatch[first].tile;
        const bool dynamic = tileBatch[first].stored->dynamic != 0;
        int end = first + 1;
        int runHeight = head.height;
        for (; end < tileBatch.Count(); ++end) {
            const CLightTile& previous = *tileBatch[end - 1].tile;
            const CLightTile& next = *tileBatch[end].tile;
            const CTexture& stored = *tileBatch[end].stored;
            // A run must stay one rectangle in one pixel format. Dynamic lightmaps are sent as
            // GL_BGRA and the others as GL_RGBA, so the two cannot share an upload.
            if (!UploadsTexels(next, stored) || (stored.dynamic != 0) != dynamic || next.y != previous.y ||
                next.x != previous.x + previous.width + CLightTargets::kGap)
                break;
            runHeight = std::max(runHeight, next.height);
        }
        const CLightTile& last = *tileBatch[end - 1].tile;
        // A run starting at x 10 whose last tile is at x 50 and 16 wide spans 50 + 16 - 10 = 56
        // texels, or 224 bytes a row.
        const int runWidth = last.x + last.width - head.x;
        const size_t rowBytes = static_cast<size_t>(runWidth) * 4;
        tileTexels.assign(rowBytes * static_cast<size_t>(runHeight), 0);
        for (int i = first; i < end; ++i) {
            const CLightTile& tile = *tileBatch[i].tile;
            const uint8_t* pixels = tileBatch[i].stored->pixels;
            // Copied row by row, since a row of tileTexels is as wide as the run while a stored
            // row is as wide as its tile.
            for (int row = 0; row < tile.height; ++row)
                std::memcpy(&tileTexels[static_cast<size_t>(row) * rowBytes + static_cast<size_t>(tile.x - head.x) * 4],
                            pixels + static_cast<size_t>(row) * static_cast<size_t>(tile.width) * 4,
                            static_cast<size_t>(tile.width) * 4);
            ++lightPasses;
            tileBatch.MarkCopied(i);
        }
        if (!bound) {
            glState.BindTextureOnly(0, target.glTexture);
            bound = true;
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, head.x, head.y, runWidth, runHeight, dynamic ? GL_BGRA : GL_RGBA,
                        GL_UNSIGNED_BYTE, tileTexels.data());
        first = end;
    }
    if (bound)
        glState.BindTextureOnly(0, 0);
}

// Blending is off so that each quad replaces what the tile held before. Textures are prepared and
// bound before glBegin, as GL does not allow that between glBegin and glEnd.
void COpenGLRenderer::DrawTileCopies()
{
    SetBlendMode(kBlendNone);
    for (int i = 0; i < tileBatch.Count(); ++i) {
        if (tileBatch[i].copied)
            continue;
        const CLightTile& tile = *tileBatch[i].tile;
        CTexture* stored = tileBatch[i].stored;
        ++lightPasses;
        const bool textured = Prepare(stored);
        // The stored lightmap filling the tile, its texel centres on the tile's (white
        // where it cannot be applied).
        if (textured) {
            UnbindUnit(1);
            BindUnit(0, *stored, GL_REPEAT);
            glState.TexEnv(0, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        } else {
            UnbindUnit(0);
        }
        GLfloat corners[4][4];
        CSpotQuad::Filling(tile).Corners(corners);
        ++drawCalls;
        glBegin(GL_QUADS);
        glColor3ub(255, 255, 255);
        for (const GLfloat* corner : corners) {
            TexCoord(0, corner[2], corner[3]);
            glVertex2f(corner[0], corner[1]);
        }
        glEnd();
    }
    UnbindUnit(0);
}

// Draws the spots run by run, each run with one texture setup and one glBegin. Must follow the
// copies, which would otherwise overwrite the spots. Alpha blending is set on return.
void COpenGLRenderer::DrawTileSpots()
{
    SetBlendMode(kBlendScreen);
    tileBatch.OrderSpots(lightTargets, CLightTileBatch::kFalloffLevels);
    for (int r = 0; r < tileBatch.RunCount(); ++r) {
        const CLightTileBatch::Run& run = tileBatch.RunAt(r);
        CTexture* first = nullptr;
        CTexture* second = nullptr;
        CLightTileBatch::RunTextures(run, first, second);
        const int textures = BindBlendedQuad(first, second, kQuadShape);
        // Without a texture the spots are plain coloured quads, so both units are switched off.
        if (textures == 0) {
            DisableUnit(1);
            DisableUnit(0);
        }
        ++drawCalls;
        glBegin(GL_QUADS);
        for (int i = run.first; i < run.first + run.count; ++i) {
            CSpotQuad quad;
            if (!tileBatch.QuadAt(i, quad))
                continue;
            const CLightSpot& spot = *tileBatch.SpotAt(i).spot;
            glColor4ub(spot.colour.r, spot.colour.g, spot.colour.b, spot.fraction);
            GLfloat corners[4][4];
            quad.Corners(corners);
            for (const GLfloat* corner : corners) {
                if (textures > 0)
                    TexCoord(0, corner[2], corner[3]);
                if (textures == 2)
                    TexCoord(1, corner[2], corner[3]);
                glVertex2f(corner[0], corner[1]);
            }
        }
        glEnd();
        if (textures > 0) {
            UnbindUnit(1);
            UnbindUnit(0);
        }
    }
    SetBlendMode(kBlendAlpha);
}

// Undoes BeginLightTiles after flushing the batch, and must be called once for each session that
// was bound.
void COpenGLRenderer::EndLightTiles(const TileSession& session)
{
    // Every stored lightmap copied into its tile, then the tiles' spots added. The
    // uploads come before the bind: an upload into the bound framebuffer's texture would
    // make the driver finish its drawing first, each time.
    UploadTileTexels();
    glState.BindFramebuffer(lightTargets.Target() == 0 ? framebuffer : secondFramebuffer);
    renderingToTarget = true;
    DrawTileCopies();
    DrawTileSpots();
    tileBatch.Clear();
    glState.BindFramebuffer(0);
    renderingToTarget = false;
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // glClipPlane transforms the plane by the modelview matrix current at the call, so it has to
    // follow the pop that brings the caller's matrix back.
    if (session.clipPlaneWasEnabled) {
        glEnable(GL_CLIP_PLANE0);
        glClipPlane(GL_CLIP_PLANE0, clipPlane);
    }
}
