#include "render/OpenGLRenderer.h"

#include <GL/glu.h>

#include <cmath>

#include "decal/DecalSet.h"
#include "geometry/LightList.h"
#include "geometry/Polygon.h"
#include "render/LightSpots.h"
#include "render/RendererCodes.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

constexpr int kLastLevel = 9;
// View of a tile: at distance 1 a 90-degree square view shows exactly the unit quad.
constexpr double kTargetFieldOfView = 90.0;
constexpr double kTargetNear = 0.1;
constexpr double kTargetFar = 1000.0;
// Groups saved while drawing into the target. They are pushed in one call: Mesa 22.3
// loses the viewport when separately pushed groups are popped one after another.
constexpr GLbitfield kTargetAttributeGroups =
    GL_VIEWPORT_BIT | GL_STENCIL_BUFFER_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT;

}  // namespace

void COpenGLRenderer::BeginLightPreparation()
{
    EndLightPreparation();
    // The calls prepared before the target ran full are drawn: the next batch takes the
    // whole target.
    if (preparation.full)
        lightTargets.Reset();
    preparation = LightPreparation();
    preparation.active = true;
}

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
    for (int first = 0; first < count && !preparation.full;)
        first = PrepareLightTiles(call, polygons, first, count, *lights, lightFrame, preparation.session, tiles,
                                  &preparation.full);
}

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
    return !lightmapOverride && lightmaps && lights && lights->head.next != &lights->tail &&
           g_textureTable.lightmapTarget.usable && framebuffer != 0;
}

int COpenGLRenderer::PrepareLightTiles(const PolygonCall& call, const CPolygon* polygons, int first, int count,
                                       const CLightList& lights, const CObjectFrame* lightFrame,
                                       TileSession& session, const CLightTile** tiles, bool* full)
{
    const CVertex* vertices = call.vertices;
    int i = first;
    for (; i < count && i - first < kLightBatch; ++i) {
        const CPolygon& polygon = polygons[i];
        const CLightTile*& tile = tiles[i - first];
        tile = nullptr;
        CTexture* stored = polygon.lightmapIndex >= 0 ? call.lightmaps[polygon.lightmapIndex] : nullptr;
        if (!stored || !polygon.enabled || polygon.cornerCount <= 0 || !polygon.vertexIndices ||
            (call.ordinaryPass && polygon.portalSurface && !HasDecals(polygon, call.decalSets)) ||
            !FacesCamera(polygon, vertices, *call.view))
            continue;
        PrepareDynamic(*stored);
        const ELightSpots spots = CollectLightSpots(lightTargets, polygon, vertices, *stored, lights, lightFrame);
        if (spots == ELightSpots::kNone)
            continue;
        CLightTargets::Placement placement = CLightTargets::Placement::kNone;
        if (spots == ELightSpots::kSome)
            tile = lightTargets.Place(stored, stored->width, stored->height, placement);
        if (!tile && session.holding) {
            // Full: what is in the target waits for its polygons to be drawn; the next
            // batch starts from an empty target.
            if (full)
                *full = true;
            break;
        }
        if (!tile) {
            // Nothing of this session is in the target yet, and what earlier sessions put
            // there is drawn: start from an empty target, large enough for this lightmap.
            if (stored->width > lightTargets.Width() || stored->height > lightTargets.Height())
                ResizeLightTarget(stored->width, stored->height);
            lightTargets.Reset();
            if (CollectLightSpots(lightTargets, polygon, vertices, *stored, lights, lightFrame) == ELightSpots::kSome)
                tile = lightTargets.Place(stored, stored->width, stored->height, placement);
            if (!tile)
                continue;
        }
        session.holding = true;
        if (placement != CLightTargets::Placement::kNew)
            continue;
        if (!session.bound) {
            session.clipPlaneWasEnabled = BeginLightTiles();
            session.bound = true;
        }
        if (session.pending < CLightTargets::kMaxTiles)
            pendingTiles[session.pending++] = PendingTile{tile, stored};
    }
    return i;
}

bool COpenGLRenderer::HasDecals(const CPolygon& polygon, const CDecalSet* decalSets)
{
    return decalSets && polygon.decalSetIndex >= 0 && !decalSets[polygon.decalSetIndex].IsEmpty();
}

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
    glState.BindFramebuffer(framebuffer);
    renderingToTarget = true;
    glLoadIdentity();
    gluPerspective(kTargetFieldOfView, 1.0, kTargetNear, kTargetFar);
    glMatrixMode(GL_MODELVIEW);
    return clipPlaneWasEnabled;
}

void COpenGLRenderer::ViewTile(const CLightTile& tile)
{
    // Clipping to the view volume keeps every spot inside the tile's viewport.
    glViewport(tile.x, tile.y, tile.width, tile.height);
    glLoadIdentity();
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    glTranslatef(0.0f, 0.0f, 1.0f);
}

void COpenGLRenderer::DrawTileSpots(const CLightTile& tile, const CTexture& stored)
{
    ViewTile(tile);
    // From here (0, 0) is the lightmap's (u, v) = (0, 0) corner and one unit of v its height.
    glTranslatef(1.0f, -1.0f, 0.0f);
    glScalef(-2.0f * stored.heightF / stored.widthF, 2.0f, 1.0f);
    const CLightSpot* spots = lightTargets.Spots(tile);
    for (int i = 0; i < tile.spotCount; ++i) {
        const CLightSpot& spot = spots[i];
        glPushMatrix();
        glTranslatef(spot.u * stored.widthF / stored.heightF, spot.v, 0.0f);
        glScalef(spot.size, spot.size, 1.0f);
        CTexture* second = spot.level < kLastLevel ? g_textureTable.GetLightmapLevel(spot.level + 1) : nullptr;
        DrawBlendedQuad(spot.colour, spot.fraction, g_textureTable.GetLightmapLevel(spot.level), second,
                        kQuadShape);
        glPopMatrix();
    }
}

void COpenGLRenderer::EndLightTiles(const TileSession& session)
{
    // The stored lightmaps fill their tiles: the first with the blending the session found,
    // the others, as always after a tile's spots, with alpha blending.
    for (int i = 0; i < session.pending; ++i) {
        if (i == 1)
            SetBlendMode(kBlendAlpha);
        ++lightPasses;
        ViewTile(*pendingTiles[i].tile);
        DrawQuad(CColor(255, 255, 255), 255, pendingTiles[i].stored);
    }
    if (session.pending > 0) {
        SetBlendMode(kBlendScreen);
        for (int i = 0; i < session.pending; ++i)
            DrawTileSpots(*pendingTiles[i].tile, *pendingTiles[i].stored);
        SetBlendMode(kBlendAlpha);
    }
    glState.BindFramebuffer(0);
    renderingToTarget = false;
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    if (session.clipPlaneWasEnabled) {
        glEnable(GL_CLIP_PLANE0);
        glClipPlane(GL_CLIP_PLANE0, clipPlane);
    }
}
