/*
 * Turns polygons, their decals and unit quads into streamed points, lines or triangles.
 * DrawPolygons works through its list in batches: when the light pass runs, a batch's lit
 * lightmaps are completed first, and each polygon is then drawn with its tile. DrawPolygon chooses
 * the lightmap and orders the decals around the surface. Decals come back through DrawPolygons
 * with the host's lightmap as override, and decalTile carries the host's tile through that
 * recursion.
 */
#include "render/ShaderRenderer.h"

#include "decal/DecalSet.h"
#include "geometry/LightList.h"
#include "render/LightTilePlacement.h"
#include "render/PolygonColours.h"
#include "render/RendererCodes.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

using PolygonColours::FinalAlpha;
using PolygonColours::IsWhite;
using PolygonColours::kOpaque;

// GL_POLYGON, GL_LINES and GL_POINTS of the fixed-function renderer: triangles of a fan
// from the first corner, a line, a point.
GLenum ModeFor(int cornerCount)
{
    if (cornerCount == 1)
        return GL_POINTS;
    return cornerCount == 2 ? GL_LINES : GL_TRIANGLES;
}

// A fan of n corners has n - 2 triangles, so 5 corners stream 9 vertices.
int StreamedCorners(int cornerCount) { return cornerCount < 3 ? cornerCount : 3 * (cornerCount - 2); }

// Corner i of a polygon drawn as a fan: the streamed corner k's polygon corner.
int FanCorner(int cornerCount, int k)
{
    if (cornerCount < 3)
        return k;
    // Triangle t takes the corners 0, t + 1 and t + 2. With 5 corners, k = 7 is position 1 of
    // triangle 2 and gives corner 3.
    const int triangle = k / 3;
    const int within = k % 3;
    return within == 0 ? 0 : triangle + within;
}

}  // namespace

void CShaderRenderer::DrawPolygons(const CPolygon* polygons, int count, const CVertex* vertices,
                                   const CColor* tint, int alpha, CTexture** lightmaps, CDecalSet* decalSets,
                                   bool ordinaryPass, CLightList* lights, CTexture* lightmapOverride,
                                   const CObjectFrame* lightFrame)
{
    if (!polygons || !vertices || !glContext)
        return;
    // An open preparation may have the light target bound and its texel matrices set, so it is
    // closed before anything is drawn.
    EndLightPreparation();
    Flush();
    ViewPoint view;
    const bool lightPass = LightPassRuns(lightmaps, lights, lightmapOverride);
    // The lit lightmaps of the polygons of one batch of the light pass.
    const CLightTile* tiles[kLightTilePolygons];
    // The depth is above 1 while decals are drawn from inside their host's call.
    ++polygonCallDepth;
    for (int first = 0; first < count;) {
        // Without a light pass the whole list is one batch.
        int end = count;
        if (lightPass) {
            TargetSession session;
            end = PrepareLightTiles(polygons, first, count, vertices, lightmaps, decalSets, ordinaryPass, *lights,
                                    lightFrame, view, session, tiles, nullptr);
            // The tiles need their final texels before the polygons below sample them, and closing
            // the session brings back the previous matrices. An unbound session had no tile to
            // draw, as can happen after PrepareLights.
            if (session.bound)
                EndLightTiles(session);
        }
        // tiles starts at 0 for each batch: with first at 40, polygon 42 takes tiles[2].
        for (int i = first; i < end; ++i)
            DrawPolygon(polygons[i], vertices, tint, alpha, lightmaps, decalSets, ordinaryPass, lightmapOverride,
                        lightPass ? tiles[i - first] : nullptr, view);
        first = end;
    }
    --polygonCallDepth;
    Flush();
}

void CShaderRenderer::DrawPolygon(const CPolygon& polygon, const CVertex* vertices, const CColor* tint,
                                  int alpha, CTexture** lightmaps, CDecalSet* decalSets, bool ordinaryPass,
                                  CTexture* lightmapOverride, const CLightTile* tile, ViewPoint& view)
{
    // FacesCamera reads the first vertex index unchecked, so this test must stay ahead of the
    // calls below.
    if (polygon.cornerCount <= 0 || !polygon.vertexIndices)
        return;
    CTexture* stored = lightmaps && polygon.lightmapIndex >= 0 ? lightmaps[polygon.lightmapIndex] : nullptr;
    CTexture* lightmap = nullptr;
    // A disabled polygon gets no lightmap, not even the override.
    if (polygon.enabled) {
        if (lightmapOverride) {
            lightmap = lightmapOverride;
        } else if (stored) {
            PrepareDynamic(*stored);
            if (stored->usable)
                lightmap = stored;
        }
    }
    // The lit copy replaces a lightmap the polygon is drawn with; a decal drawn with its
    // host's lit copy takes the host's tile.
    if (tile && lightmap)
        lightmap = &g_textureTable.lightmapTarget;
    // Decals are drawn without lights and so bring no tile of their own; a render target as their
    // lightmap shows that the host used one.
    if (!tile && lightmap && lightmap->renderTarget && stored)
        tile = decalTile;
    LightmapMapping mapping;
    // Coordinates are moved into a tile only for the shared target; a stored lightmap keeps the
    // default mapping.
    if (tile && lightmap && lightmap->renderTarget && stored)
        mapping = TileMapping(*tile);

    const CDecalSet* set = decalSets && polygon.decalSetIndex >= 0 ? &decalSets[polygon.decalSetIndex] : nullptr;
    if (set && set->IsEmpty())
        set = nullptr;
    // Nested decal polygons set decalTile as well. Each call puts the old value back at its end,
    // so the host's next decal still finds the host's tile; a return added in between would break
    // this.
    const CLightTile* enclosingDecalTile = decalTile;
    decalTile = tile;
    if (set && polygon.decalPartner && polygon.enabled && ordinaryPass && !polygon.portalSurface &&
        FacesCamera(polygon, vertices, view)) {
        // The copies are drawn before the surface, so they must leave no depth behind that could
        // hide it.
        EnableDepthWrite(false);
        SetFrontFaceClockwise(!IsFrontFaceClockwise());
        DrawDecals(*set, true, tint, alpha, lightmaps, lightmap);
        // Flipping twice returns to whichever winding was set before, so neither sense is assumed.
        SetFrontFaceClockwise(!IsFrontFaceClockwise());
        EnableDepthWrite(true);
    }

    // Outside the ordinary pass the surface is drawn even when the polygon is disabled; within it,
    // only for an enabled polygon that is no portal surface.
    if (!ordinaryPass || polygon.enabled) {
        if (!ordinaryPass || !polygon.portalSurface)
            DrawSurface(polygon, vertices, tint, alpha, lightmap, mapping);
        // For a portal surface the passes divide the work: its decals belong to the ordinary pass,
        // its surface to the other. Other enabled polygons get both in either pass, the decals
        // only when facing the camera.
        if (set && polygon.enabled && (ordinaryPass || !polygon.portalSurface) &&
            FacesCamera(polygon, vertices, view)) {
            // The offset is set by direct GL calls, so the queued surface must be sent before it
            // takes effect.
            Flush();
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Negative values pull the decals towards the viewer, so they pass the depth test
            // against the surface in the same plane.
            glPolygonOffset(-1.0f, -2.0f);
            EnableDepthWrite(false);
            DrawDecals(*set, false, tint, alpha, lightmaps, lightmap);
            EnableDepthWrite(true);
            // Each nested DrawPolygons ends with a flush, so the decals have been sent before the
            // offset goes off.
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
    decalTile = enclosingDecalTile;
}

CShaderRenderer::LightmapMapping CShaderRenderer::TileMapping(const CLightTile& tile)
{
    const CTexture& target = g_textureTable.lightmapTarget;
    LightmapMapping mapping;
    // Maps coordinates 0 to 1 onto the tile. In a target 512 wide, a tile of width 64 at x 128
    // gives scale 0.125 and offset 0.25, so u = 0.5 becomes 0.3125.
    mapping.scaleU = static_cast<float>(tile.width) / target.widthF;
    mapping.scaleV = static_cast<float>(tile.height) / target.heightF;
    mapping.offsetU = static_cast<float>(tile.x) / target.widthF;
    mapping.offsetV = static_cast<float>(tile.y) / target.heightF;
    return mapping;
}

void CShaderRenderer::DrawSurface(const CPolygon& polygon, const CVertex* vertices, const CColor* tint,
                                  int alpha, CTexture* lightmap, const LightmapMapping& mapping)
{
    const bool hasTexture = Prepare(polygon.texture);
    const bool hasLightmap = lightmap != nullptr;
    Batch batch;
    batch.mode = ModeFor(polygon.cornerCount);
    if (hasTexture) {
        const bool alphaOnly = polygon.texture->format == kFormatAlpha;
        batch.SetUnit(0, *polygon.texture, GL_REPEAT);
        if (hasLightmap) {
            // Clamping keeps filtering at a lightmap's edge from wrapping round to the opposite
            // side, as the repeating surface texture does.
            batch.SetUnit(1, *lightmap, GL_CLAMP_TO_EDGE);
            batch.combine = alphaOnly ? CShaderPrograms::kAlphaTextureLightmap : CShaderPrograms::kTextureLightmap;
        } else {
            batch.combine = alphaOnly ? CShaderPrograms::kAlphaTexture : CShaderPrograms::kTexture;
        }
    } else if (hasLightmap) {
        // With no surface texture the lightmap moves to unit 0, which is why its coordinates go
        // into u0 and v0 below.
        batch.SetUnit(0, *lightmap, GL_CLAMP_TO_EDGE);
        batch.combine =
            lightmap->format == kFormatAlpha ? CShaderPrograms::kAlphaTexture : CShaderPrograms::kTexture;
    }

    const bool tinted = tint && !IsWhite(*tint);
    // A polygon alpha of 200 with an argument of 128 gives 200 * 128 / 255 = 100, rounded down.
    const int finalAlpha = FinalAlpha(polygon, alpha);
    const bool sendTexCoords = hasTexture && polygon.texCoords;
    const bool sendLightmapCoords = hasLightmap && polygon.lightmapCoords;
    CColor polygonColour = polygon.GetColor();
    if (tinted)
        polygonColour = polygonColour.Modulate(*tint);

    const int streamed = StreamedCorners(polygon.cornerCount);
    CStreamVertex* out = Append(batch, streamed);
    for (int k = 0; k < streamed; ++k) {
        const int i = FanCorner(polygon.cornerCount, k);
        const CVertex& vertex = vertices[polygon.vertexIndices[i]];
        CStreamVertex& v = out[k];
        v.x = vertex.position.x;
        v.y = vertex.position.y;
        v.z = vertex.position.z;
        // A polygon with its own colour was tinted once before the loop; otherwise each corner's
        // colour is tinted separately.
        const CColor colour =
            polygon.hasColor ? polygonColour : (tinted ? vertex.color.Modulate(*tint) : vertex.color);
        v.r = colour.r;
        v.g = colour.g;
        v.b = colour.b;
        v.a = static_cast<uint8_t>(finalAlpha);
        float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
        if (sendTexCoords) {
            u0 = polygon.texCoords[i].u;
            v0 = polygon.texCoords[i].v;
        }
        if (sendLightmapCoords) {
            const float u = polygon.lightmapCoords[i].u * mapping.scaleU + mapping.offsetU;
            const float w = polygon.lightmapCoords[i].v * mapping.scaleV + mapping.offsetV;
            if (hasTexture) {
                u1 = u;
                v1 = w;
            } else {
                u0 = u;
                v0 = w;
            }
        }
        v.u0 = u0;
        v.v0 = v0;
        v.u1 = u1;
        v.v1 = v1;
    }
}

void CShaderRenderer::DrawUnitQuad(const Batch& batch, CColor colour, uint8_t alpha)
{
    // The quad spans -1 to 1 under the current matrices. u runs against x: the corners at x = 1
    // have u = 0, those at x = -1 have u = 1.
    static constexpr float kCorners[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    static constexpr float kCoords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    static constexpr int kFan[6] = {0, 1, 2, 0, 2, 3};
    CStreamVertex* v = Append(batch, 6);
    for (int k = 0; k < 6; ++k) {
        const int i = kFan[k];
        v[k] = CStreamVertex{kCorners[i][0], kCorners[i][1], 0.0f, colour.r, colour.g, colour.b, alpha,
                             kCoords[i][0],  kCoords[i][1],  kCoords[i][0], kCoords[i][1]};
    }
    Flush();
}

void CShaderRenderer::DrawQuad(CColor colour, uint8_t alpha, CTexture* texture)
{
    if (!glContext)
        return;
    Batch batch;
    if (Prepare(texture)) {
        batch.SetUnit(0, *texture, GL_REPEAT);
        batch.combine =
            texture->format == kFormatAlpha ? CShaderPrograms::kAlphaTexture : CShaderPrograms::kTexture;
    }
    DrawUnitQuad(batch, colour, alpha);
}

void CShaderRenderer::DrawBlendedQuad(CColor colour, uint8_t alpha, CTexture* first, CTexture* second, int mode)
{
    if (!glContext)
        return;
    // Without a usable first texture the second is ignored, the quad is drawn in plain colour, and
    // blendedQuadMode stays unchanged.
    if (!Prepare(first)) {
        DrawQuad(colour, alpha, nullptr);
        return;
    }
    const bool twoTextures = Prepare(second);
    // Other modes keep the way the last quad of a known mode combined its textures.
    if (mode == kQuadModulate || mode == kQuadShape)
        blendedQuadMode = mode;
    Batch batch;
    batch.SetUnit(0, *first, GL_REPEAT);
    if (twoTextures)
        batch.SetUnit(1, *second, GL_REPEAT);
    if (blendedQuadMode == kQuadShape)
        batch.combine = twoTextures ? CShaderPrograms::kShapeBetween : CShaderPrograms::kShape;
    else
        batch.combine = twoTextures ? CShaderPrograms::kSecondTexture : CShaderPrograms::kTexture;
    DrawUnitQuad(batch, colour, alpha);
}

bool CShaderRenderer::FacesCamera(const CPolygon& polygon, const CVertex* vertices, ViewPoint& view)
{
    // The view frame is recovered once per ViewPoint and reused for later polygons; an eye from
    // SetLightPreparationEye arrives already known.
    if (!view.known) {
        view.position = GetViewFrame().position;
        view.known = true;
    }
    const CVector& corner = vertices[polygon.vertexIndices[0]].position;
    // The result is positive when the eye lies on the side the normal points to. An eye exactly in
    // the plane gives 0 and counts as not facing.
    return view.position.Subtract(corner).Dot(polygon.normal) > 0.0f;
}

bool CShaderRenderer::HasDecals(const CPolygon& polygon, const CDecalSet* decalSets)
{
    // A negative index stands for no decals and must be ruled out before the array is read.
    return decalSets && polygon.decalSetIndex >= 0 && !decalSets[polygon.decalSetIndex].IsEmpty();
}

void CShaderRenderer::DrawDecals(const CDecalSet& set, bool copies, const CColor* tint, int alpha,
                                 CTexture** lightmaps, CTexture* lightmap)
{
    // Callers turn depth writes off, so a decal drawn later covers earlier ones. Copies are walked
    // from tail to head and the others from head to tail, so overlaps stack in opposite orders.
    if (copies) {
        for (const CDecal* decal = set.tail.prev; decal && decal != &set.head; decal = decal->prev)
            if (decal->isCopy)
                DrawPolygons(&decal->polygon, 1, decal->vertices, tint, alpha, lightmaps, nullptr, true, nullptr,
                             lightmap, nullptr);
        return;
    }
    // The null decal sets keep a decal from drawing decals itself, so the recursion ends one level
    // down; the null lights keep it from starting a light pass.
    for (const CDecal* decal = set.head.next; decal && decal != &set.tail; decal = decal->next)
        if (!decal->isCopy)
            DrawPolygons(&decal->polygon, 1, decal->vertices, tint, alpha, lightmaps, nullptr, true, nullptr,
                         lightmap, nullptr);
}
