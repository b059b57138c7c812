/*
 * Draws lists of polygons with their textures, lightmaps and decals in immediate mode, and a
 * single unit quad. DrawPolygons packs its arguments into a PolygonCall, and DrawPolygonCall walks
 * the list in stretches: with a light pass, PrepareLightTiles first fills tiles of the render
 * target, and that stretch is drawn before the next filling can take their place. DrawPolygon
 * chooses the lightmap and orders the decal and surface passes, DrawSurface sets the texture
 * units, and EmitCorners sends the corners.
 */
#include "render/OpenGLRenderer.h"

#include "decal/DecalSet.h"
#include "geometry/LightList.h"
#include "render/PolygonColours.h"
#include "render/RendererCodes.h"
#include "render/TextureCombine.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

using PolygonColours::FinalAlpha;
using PolygonColours::IsWhite;
using PolygonColours::kOpaque;

// Unit 0 of a texture with a lightmap: the texture lit by the vertex colour.
constexpr CTextureCombine kTextureCombine = {
    {GL_MODULATE, {GL_PRIMARY_COLOR, GL_TEXTURE, 0}, {GL_SRC_COLOR, GL_SRC_COLOR, 0}},
    {GL_MODULATE, {GL_TEXTURE, GL_PRIMARY_COLOR, 0}, {GL_SRC_ALPHA, GL_SRC_ALPHA, 0}},
};
// Unit 0 of an alpha-only texture with a lightmap: the vertex colour shaped by its alpha.
constexpr CTextureCombine kAlphaTextureCombine = {
    {GL_REPLACE, {GL_PRIMARY_COLOR, 0, 0}, {GL_SRC_COLOR, 0, 0}},
    {GL_MODULATE, {GL_TEXTURE, GL_PRIMARY_COLOR, 0}, {GL_SRC_ALPHA, GL_SRC_ALPHA, 0}},
};
// Unit 1: the lightmap multiplies the colour of unit 0 and keeps its alpha.
constexpr CTextureCombine kLightmapCombine = {
    {GL_MODULATE, {GL_PREVIOUS, GL_TEXTURE, 0}, {GL_SRC_COLOR, GL_SRC_COLOR, 0}},
    {GL_REPLACE, {GL_PREVIOUS, 0, 0}, {GL_SRC_ALPHA, 0, 0}},
};

GLenum PrimitiveFor(int cornerCount)
{
    switch (cornerCount) {
    case 1:
        return GL_POINTS;
    case 2:
        return GL_LINES;
    case 3:
        return GL_TRIANGLES;
    default:
        return GL_POLYGON;
    }
}

// glColor3ub sets alpha to full by itself. The cast keeps the low eight bits, so alpha has to lie
// in 0 to 255: 300 would go out as 44.
void SendColour(const CColor& colour, int alpha)
{
    if (alpha == kOpaque)
        glColor3ub(colour.r, colour.g, colour.b);
    else
        glColor4ub(colour.r, colour.g, colour.b, static_cast<GLubyte>(alpha));
}

}  // namespace

void COpenGLRenderer::DrawPolygons(const CPolygon* polygons, int count, const CVertex* vertices,
                                   const CColor* tint, int alpha, CTexture** lightmaps, CDecalSet* decalSets,
                                   bool ordinaryPass, CLightList* lights, CTexture* lightmapOverride,
                                   const CObjectFrame* lightFrame)
{
    if (!polygons || !vertices)
        return;
    EndLightPreparation();
    // The model-view matrix stays the same for the whole call (the light pass restores it).
    ViewPoint view;
    // The null is decalTile, which belongs to decal calls. Blending is looked up here, before a
    // surface can switch it off, and the answer holds for the whole call.
    const PolygonCall call{vertices, tint, alpha, lightmaps, decalSets, ordinaryPass, lightmapOverride,
                           glState.IsSourceOverBlending(), nullptr, &view};
    DrawPolygonCall(call, polygons, count, lights, lightFrame);
    // Blending may be off after the last opaque surface.
    if (call.opaqueUnblended)
        glState.EnableBlend(true);
}

void COpenGLRenderer::DrawPolygonCall(const PolygonCall& call, const CPolygon* polygons, int count,
                                      CLightList* lights, const CObjectFrame* lightFrame, KeptBatch* batch,
                                      int batchFirst)
{
    const bool lightPass = LightPassRuns(call.lightmaps, lights, call.lightmapOverride);
    // The lit lightmaps of the polygons of one batch of the light pass.
    const CLightTile* tiles[kLightBatch];
    // Without a light pass one round covers the list. With it, PrepareLightTiles returns the end
    // of the stretch it prepared: if that is 60 of 100, polygons 0 to 59 are drawn and the next
    // round starts at 60, where tiles[0] belongs to polygon 60. The end must lie past first or the
    // loop would not advance.
    for (int first = 0; first < count;) {
        int end = count;
        if (lightPass) {
            // The light pass saves and restores blending with the rest of its state.
            if (call.opaqueUnblended)
                glState.EnableBlend(true);
            TileSession session;
            end = PrepareLightTiles(call, polygons, first, count, *lights, lightFrame, session, tiles, nullptr);
            if (session.bound)
                EndLightTiles(session);
        }
        for (int i = first; i < end; ++i) {
            const CLightTile* tile = lightPass ? tiles[i - first] : nullptr;
            // A polygon the batch accepts is just marked here and drawn by DrawBatchRuns below.
            // batchFirst turns i into the batch's own index: with batchFirst 40, i = 3 asks for
            // polygon 43.
            if (!(batch && SelectForBatch(call, *batch, batchFirst + i, polygons[i], tile)))
                DrawPolygon(call, polygons[i], tile);
        }
        // Drawn before the next filling of the light targets takes the place of tiles.
        if (batch)
            DrawBatchRuns(call, *batch);
        first = end;
    }
    DisableUnit(1);
    DisableUnit(0);
    SelectUnit(0);
}

void COpenGLRenderer::DrawPolygon(const PolygonCall& call, const CPolygon& polygon, const CLightTile* tile)
{
    if (polygon.cornerCount <= 0 || !polygon.vertexIndices)
        return;
    const CVertex* vertices = call.vertices;
    CTexture** lightmaps = call.lightmaps;
    const bool ordinaryPass = call.ordinaryPass;
    // Negative indices other than -1 are treated as none, like -1.
    CTexture* stored = lightmaps && polygon.lightmapIndex >= 0 ? lightmaps[polygon.lightmapIndex] : nullptr;
    CTexture* lightmap = nullptr;
    // A disabled polygon gets no lightmap, though passes other than the ordinary one still draw
    // its surface. An override wins over the stored lightmap, which is uploaded if dirty before
    // its usable flag is read.
    if (polygon.enabled) {
        if (call.lightmapOverride) {
            lightmap = call.lightmapOverride;
        } else if (stored) {
            PrepareDynamic(*stored);
            if (stored->usable)
                lightmap = stored;
        }
    }
    // The lit copy replaces a lightmap the polygon is drawn with; a decal drawn with its
    // host's lit copy takes the host's tile.
    if (tile && lightmap)
        lightmap = &TargetTexture(tile->target);
    if (!tile && lightmap && lightmap->renderTarget && stored)
        tile = call.decalTile;
    LightmapMapping mapping;
    if (tile && lightmap && lightmap->renderTarget && stored)
        mapping = TileMapping(*tile);

    const CDecalSet* set =
        call.decalSets && polygon.decalSetIndex >= 0 ? &call.decalSets[polygon.decalSetIndex] : nullptr;
    if (set && set->IsEmpty())
        set = nullptr;
    // FacesCamera stands last because the camera is read from GL when the first such test runs;
    // polygons failing the cheaper tests do not cause it.
    if (set && polygon.decalPartner && polygon.enabled && ordinaryPass && !polygon.portalSurface &&
        FacesCamera(polygon, vertices, *call.view)) {
        // With depth writes off the copies cannot hide one another or the surface drawn next. The
        // winding is flipped relative to its present state, so the second flip restores either
        // orientation.
        EnableDepthWrite(false);
        SetFrontFaceClockwise(!IsFrontFaceClockwise());
        DrawDecals(call, *set, true, lightmap, tile);
        SetFrontFaceClockwise(!IsFrontFaceClockwise());
        EnableDepthWrite(true);
    }

    // In the ordinary pass a disabled polygon is skipped, and a portal surface is left undrawn but
    // keeps its decals. In other passes the surface is drawn regardless, and the decals need an
    // enabled polygon that is no portal surface.
    if (!ordinaryPass || polygon.enabled) {
        if (!ordinaryPass || !polygon.portalSurface)
            DrawSurface(call, polygon, lightmap, mapping);
        if (set && polygon.enabled && (ordinaryPass || !polygon.portalSurface) &&
            FacesCamera(polygon, vertices, *call.view)) {
            // Negative offsets pull the decals towards the viewer, so that they win the depth test
            // against a surface in the same plane. The factor scales with the slope; for a polygon
            // parallel to the screen the slope is 0 and the two units alone apply.
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -2.0f);
            EnableDepthWrite(false);
            DrawDecals(call, *set, false, lightmap, tile);
            EnableDepthWrite(true);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
}

// Maps 0 to 1 onto the tile's part of the target. For a tile 32 texels wide at x = 64 in a target
// 512 wide, scaleU is 0.0625 and offsetU 0.125, so u = 1 lands on 0.1875.
COpenGLRenderer::LightmapMapping COpenGLRenderer::TileMapping(const CLightTile& tile)
{
    const CTexture& target = TargetTexture(tile.target);
    LightmapMapping mapping;
    mapping.scaleU = static_cast<float>(tile.width) / target.widthF;
    mapping.scaleV = static_cast<float>(tile.height) / target.heightF;
    mapping.offsetU = static_cast<float>(tile.x) / target.widthF;
    mapping.offsetV = static_cast<float>(tile.y) / target.heightF;
    return mapping;
}

void COpenGLRenderer::DrawSurface(const PolygonCall& call, const CPolygon& polygon, CTexture* lightmap,
                                  const LightmapMapping& mapping)
{
    const bool hasTexture = Prepare(polygon.texture);
    const bool hasLightmap = lightmap != nullptr;

    if (hasTexture && hasLightmap) {
        BindTextureAndLightmap(*polygon.texture, lightmap->glTexture,
                               lightmap->mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    } else if (hasTexture) {
        BindUnit(0, *polygon.texture, GL_REPEAT);
        glState.TexEnv(0, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        DisableUnit(2);
        DisableUnit(1);
    } else if (hasLightmap) {
        // Alone, the lightmap goes on unit 0, and EmitCorners sends its coordinates there by the
        // same hasTexture test.
        BindUnit(0, *lightmap, GL_CLAMP);
        glState.TexEnv(0, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        DisableUnit(2);
        DisableUnit(1);
    } else {
        DisableUnit(2);
        DisableUnit(1);
        DisableUnit(0);
    }
    // Source-over blending writes a fragment of alpha 1 as it is. Only an alpha-only
    // texture on unit 0 changes the vertex alpha (a lightmap on unit 1 passes it on).
    if (call.opaqueUnblended) {
        const CTexture* unit0 = hasTexture ? polygon.texture : lightmap;
        const bool opaque = FinalAlpha(polygon, call.alpha) == kOpaque && !(unit0 && unit0->format == kFormatAlpha);
        glState.EnableBlend(!opaque);
    }

    EmitCorners(call, polygon, hasTexture, hasLightmap, mapping);
}

void COpenGLRenderer::BindTextureAndLightmap(const CTexture& texture, GLuint lightmap, GLint minFilter)
{
    BindUnit(0, texture, GL_REPEAT);
    (texture.format == kFormatAlpha ? kAlphaTextureCombine : kTextureCombine).Apply(glState, 0);
    glState.EnableTexture(1, true);
    if (glState.BindTexture(1, lightmap, GL_CLAMP, minFilter))
        kLightmapCombine.Apply(glState, 1);
    DisableUnit(2);
}

void COpenGLRenderer::EmitCorners(const PolygonCall& call, const CPolygon& polygon, bool hasTexture,
                                  bool hasLightmap, const LightmapMapping& mapping)
{
    const CColor* tint = call.tint;
    const bool tinted = tint && !IsWhite(*tint);
    const int finalAlpha = FinalAlpha(polygon, call.alpha);
    // Without a coordinate array none are sent, and the corners take whichever coordinates the
    // unit was last given.
    const bool sendTexCoords = hasTexture && polygon.texCoords;
    const bool sendLightmapCoords = hasLightmap && polygon.lightmapCoords;
    const int lightmapUnit = hasTexture ? 1 : 0;
    CColor polygonColour = polygon.GetColor();
    if (tinted)
        polygonColour = polygonColour.Modulate(*tint);

    ++drawCalls;
    glBegin(PrimitiveFor(polygon.cornerCount));
    for (int i = 0; i < polygon.cornerCount; ++i) {
        const CVertex& vertex = call.vertices[polygon.vertexIndices[i]];
        // glVertex3f takes the current colour and coordinates with it, so they must be set before
        // it.
        if (polygon.hasColor)
            SendColour(polygonColour, finalAlpha);
        else
            SendColour(tinted ? vertex.color.Modulate(*tint) : vertex.color, finalAlpha);
        if (sendTexCoords)
            TexCoord(0, polygon.texCoords[i].u, polygon.texCoords[i].v);
        if (sendLightmapCoords)
            TexCoord(lightmapUnit, mapping.U(polygon.lightmapCoords[i].u), mapping.V(polygon.lightmapCoords[i].v));
        glVertex3f(vertex.position.x, vertex.position.y, vertex.position.z);
    }
    glEnd();
}

// An untextured quad leaves the units untouched and counts on texturing being off, the state the
// drawing operations leave behind.
void COpenGLRenderer::DrawQuad(CColor colour, uint8_t alpha, CTexture* texture)
{
    const bool textured = Prepare(texture);
    if (textured) {
        UnbindUnit(1);
        BindUnit(0, *texture, GL_REPEAT);
        glState.TexEnv(0, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    ++drawCalls;
    glBegin(GL_QUADS);
    SendColour(colour, alpha);
    static constexpr GLint kCorners[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    // u grows as x falls from 1 to -1, which shows the image unmirrored where x points left, as it
    // does in camera space.
    static constexpr GLfloat kCoords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        if (textured)
            TexCoord(0, kCoords[i][0], kCoords[i][1]);
        glVertex3i(kCorners[i][0], kCorners[i][1], 0);
    }
    glEnd();
    if (textured)
        UnbindUnit(0);
}
