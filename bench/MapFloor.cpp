/*
 * Replays a portal map's lit polygons from flat vertex arrays built once. The constructor sorts
 * the sectors, uploads the lightmaps, gives each a tile in the atlas and records one Draw per
 * polygon plus merged runs by texture. Frame then draws either the single draws with their own
 * lightmaps, or, when lit, refills the atlas through DrawLitTiles and draws the runs from it. Both
 * paths share DrawArrays, which only sets state and leaves unit 1 active for Frame. The macro must
 * come before the first GL header, so that glext.h declares the framebuffer functions.
 */
#define GL_GLEXT_PROTOTYPES
#include "MapFloor.h"

#include <GL/glext.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "GlTestContext.h"
#include "geometry/Polygon.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "render/GlSurface.h"
#include "texture/Texture.h"

namespace {

// Side of the square atlas in texels. Packing, atlas coordinates, projection and viewport all use
// it and must agree.
constexpr int kAtlasSize = 2048;
// Free texels between neighbouring tiles, so that a bilinear sample on a tile's border reaches
// into the gap and not into the next tile.
constexpr int kGap = 1;

// Works on the active texture unit. The second alpha source and the operands are not set here;
// GL's initial value for that source is GL_PREVIOUS, which on unit 0 means the vertex colour.
void Combine(GLenum colourFunction, GLenum colour0, GLenum colour1, GLenum alphaFunction, GLenum alpha0)
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, static_cast<GLint>(colourFunction));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, static_cast<GLint>(colour0));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, static_cast<GLint>(colour1));
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, static_cast<GLint>(alphaFunction));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, static_cast<GLint>(alpha0));
}

}  // namespace

// Keeps references to the context and the camera, so both must outlive the floor, and a camera
// changed later shows in the next frame. The map is read only here.
CMapFloor::CMapFloor(CGlTestContext& context, const CPortalMap& map, const CObjectFrame& camera, float fov)
    : m_context(context), m_camera(camera), m_fov(fov)
{
    // Sectors farthest from the eye first, by the distance to their first vertex.
    std::vector<int> order(static_cast<size_t>(map.sectorCount));
    std::iota(order.begin(), order.end(), 0);
    // Squared distance, which sorts the same as the distance itself. A sector without polygons
    // gets 0 and goes to the end, where it adds no draws.
    auto distance = [&](int s) {
        const CSector& sector = map.sectors[s];
        if (sector.polygonCount == 0)
            return 0.0f;
        const CVector d = map.vertices[sector.polygons[0].vertexIndices[0]].position.Subtract(camera.position);
        return d.Dot(d);
    };
    // The stable sort keeps sectors at equal distance in map order, so the draw order is the same
    // on each run.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return distance(a) > distance(b); });

    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    // Polygons that share a lightmap share one texture and one tile. The index found here serves
    // both m_tiles and m_lightmaps, which must grow together.
    std::map<const CTexture*, int> tileOf;
    for (int s : order) {
        const CSector& sector = map.sectors[s];
        for (int p = 0; p < sector.polygonCount; ++p) {
            const CPolygon& polygon = sector.polygons[p];
            // The order of the tests matters below: the lightmap index is known to be non-negative
            // before it is used, and the texture non-null before it is read.
            if (!polygon.enabled || polygon.portalSurface || polygon.cornerCount < 3 || polygon.lightmapIndex < 0 ||
                !polygon.texture)
                continue;
            CTexture* lightmap = sector.lightmaps[polygon.lightmapIndex];
            CTexture* texture = polygon.texture;
            // The upload comes before usable is tested and before glTexture is copied into the
            // draw.
            if (!texture->uploaded)
                texture->Upload();
            if (!lightmap->pixels || !texture->usable)
                continue;
            auto found = tileOf.find(lightmap);
            if (found == tileOf.end()) {
                GLuint name = 0;
                glGenTextures(1, &name);
                glBindTexture(GL_TEXTURE_2D, name);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, lightmap->width, lightmap->height, 0, GL_BGRA,
                             GL_UNSIGNED_BYTE, lightmap->pixels);
                m_lightmaps.push_back(name);
                // Tiles go left to right on a shelf as high as its highest tile. Widths 1000, 1000
                // and 100 land at x = 0 and 1001, and then, as 2002 + 100 exceeds 2048, at x = 0
                // on a new shelf.
                if (shelfX + lightmap->width > kAtlasSize) {
                    shelfX = 0;
                    shelfY += shelfHeight + kGap;
                    shelfHeight = 0;
                }
                m_tiles.push_back({shelfX, shelfY, lightmap->width, lightmap->height});
                shelfX += lightmap->width + kGap;
                shelfHeight = std::max(shelfHeight, lightmap->height);
                found = tileOf.emplace(lightmap, static_cast<int>(m_tiles.size()) - 1).first;
            }
            // Taken after the push above, which could have moved the vector's elements.
            const Tile& tile = m_tiles[static_cast<size_t>(found->second)];
            const int first = static_cast<int>(m_positions.size() / 3);
            // Fans the polygon around corner 0, which needs it to be convex: five corners give
            // (0,1,2), (0,2,3) and (0,3,4), nine vertices.
            for (int k = 1; k + 1 < polygon.cornerCount; ++k)
                for (int corner : {0, k, k + 1}) {
                    const CVector& v = map.vertices[polygon.vertexIndices[corner]].position;
                    m_positions.insert(m_positions.end(), {v.x, v.y, v.z});
                    m_texCoords.insert(m_texCoords.end(), {polygon.texCoords[corner].u, polygon.texCoords[corner].v});
                    const float u = polygon.lightmapCoords[corner].u;
                    const float w = polygon.lightmapCoords[corner].v;
                    m_lightmapCoords.insert(m_lightmapCoords.end(), {u, w});
                    // Maps the lightmap's 0 to 1 onto the tile: u = 0.5 in a tile at x = 1001, 64
                    // wide, gives 1033 / 2048, about 0.504.
                    m_atlasCoords.insert(m_atlasCoords.end(),
                                         {(tile.x + u * tile.width) / kAtlasSize, (tile.y + w * tile.height) / kAtlasSize});
                }
            m_draws.push_back({texture->glTexture, m_lightmaps[static_cast<size_t>(found->second)], found->second, first,
                               static_cast<int>(m_positions.size() / 3) - first});
        }
    }
    // The lit frame draws by texture: a run per change of texture along the draw order.
    for (const Draw& draw : m_draws) {
        // Merges only neighbours in draw order, so far-to-near order is kept and a texture can
        // have several runs: A 6, A 3, B 6, A 3 vertices become A 9, B 6, A 3. A run keeps the
        // lightmap and tile of its first draw, which the lit frame does not read.
        if (!m_textureRuns.empty() && m_textureRuns.back().texture == draw.texture &&
            m_textureRuns.back().first + m_textureRuns.back().count == draw.first)
            m_textureRuns.back().count += draw.count;
        else
            m_textureRuns.push_back(draw);
    }
    glGenTextures(1, &m_atlas);
    glBindTexture(GL_TEXTURE_2D, m_atlas);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Null data reserves storage only. The tiles hold nothing defined until DrawLitTiles has run.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kAtlasSize, kAtlasSize, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffersEXT(1, &m_framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, m_atlas, 0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

// Deletes only what the constructor generated. The polygons' own textures belong to the map's side
// and stay.
CMapFloor::~CMapFloor()
{
    glDeleteFramebuffersEXT(1, &m_framebuffer);
    glDeleteTextures(1, &m_atlas);
    glDeleteTextures(static_cast<GLsizei>(m_lightmaps.size()), m_lightmaps.data());
}

// Clears whichever framebuffer is bound, so Frame calls it after DrawLitTiles has bound the
// window's again.
void CMapFloor::SetCamera()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_context.SetCamera(m_camera, m_fov);
}

void CMapFloor::DrawLitTiles()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
    // Saves the viewport and the switches, blending among them. The blend function and the texture
    // environment are not covered: the first is set back by hand below, the second is replaced in
    // DrawArrays.
    glPushAttrib(GL_VIEWPORT_BIT | GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    // The tile quads run counter-clockwise, so culling with clockwise front faces would drop them.
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one atlas texel, so each lightmap is copied texel for texel at its tile's place.
    glOrtho(0.0, kAtlasSize, 0.0, kAtlasSize, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, kAtlasSize, kAtlasSize);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Without blending the copy overwrites the whole tile, so the spots of the previous frame do
    // not build up.
    glDisable(GL_BLEND);
    for (size_t t = 0; t < m_tiles.size(); ++t) {
        const Tile& tile = m_tiles[t];
        glBindTexture(GL_TEXTURE_2D, m_lightmaps[t]);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2i(tile.x, tile.y);
        glTexCoord2f(1, 0);
        glVertex2i(tile.x + tile.width, tile.y);
        glTexCoord2f(1, 1);
        glVertex2i(tile.x + tile.width, tile.y + tile.height);
        glTexCoord2f(0, 1);
        glVertex2i(tile.x, tile.y + tile.height);
        glEnd();
    }
    // Two spots a tile, added.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Gives dst + src * (1 - dst), which cannot pass white: 40 over black gives 40, over 128 about
    // 148.
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
    glBegin(GL_QUADS);
    glColor3ub(40, 40, 40);
    for (const Tile& tile : m_tiles)
        for (int spot = 0; spot < 2; ++spot) {
            // The spots sit side by side in the half of the tile from tile.y up. The division is
            // by integers: width 64 gives offsets 0 and 32, width 5 gives 0 and 2.
            const int x = tile.x + spot * tile.width / 2;
            glVertex2i(x, tile.y);
            glVertex2i(x + tile.width / 2, tile.y);
            glVertex2i(x + tile.width / 2, tile.y + tile.height / 2);
            glVertex2i(x, tile.y + tile.height / 2);
        }
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The modelview matrix is still the current one, so it is popped before the projection.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

// Issues no draw. The pointers go straight into the vectors, which must stay unchanged until
// Frame's draw calls are done. Server and client state are both left on unit 1.
void CMapFloor::DrawArrays(const std::vector<float>& lightmapCoords)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_positions.data());
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, m_texCoords.data());
    glClientActiveTexture(GL_TEXTURE1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, lightmapCoords.data());
    glColor3ub(255, 255, 255);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    Combine(GL_MODULATE, GL_PRIMARY_COLOR, GL_TEXTURE, GL_MODULATE, GL_TEXTURE);
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    Combine(GL_MODULATE, GL_PREVIOUS, GL_TEXTURE, GL_REPLACE, GL_PREVIOUS);
    glDisable(GL_BLEND);
}

void CMapFloor::Frame(CGlSurface& surface, bool lit)
{
    // Comes first because it draws into another framebuffer and changes unit 0's environment,
    // which DrawArrays then sets anew.
    if (lit)
        DrawLitTiles();
    SetCamera();
    DrawArrays(lit ? m_atlasCoords : m_lightmapCoords);
    GLuint texture = 0;
    if (lit) {
        glBindTexture(GL_TEXTURE_2D, m_atlas);  // unit 1
        for (const Draw& run : m_textureRuns) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glDrawArrays(GL_TRIANGLES, run.first, run.count);
        }
    } else {
        for (const Draw& draw : m_draws) {
            // Binds on unit 0 only when the texture changes, then returns to unit 1, where the
            // lightmap of each draw is bound.
            if (draw.texture != texture) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, draw.texture);
                texture = draw.texture;
                glActiveTexture(GL_TEXTURE1);
            }
            glBindTexture(GL_TEXTURE_2D, draw.lightmap);
            glDrawArrays(GL_TRIANGLES, draw.first, draw.count);
        }
    }
    // The lit path can end on unit 0, so unit 1 is selected explicitly.
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The client unit is still 1 from DrawArrays, so this switches off the lightmap coordinates;
    // unit 0's follow below.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    // DrawArrays turned blending off, so it is turned on again for whatever draws next.
    glEnable(GL_BLEND);
    surface.SwapBuffers();
}
