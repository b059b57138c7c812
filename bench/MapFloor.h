#pragma once

#include <vector>

#include <GL/gl.h>

class CGlSurface;
class CGlTestContext;
class CObjectFrame;
class CPortalMap;

// The driver's floor for a portal map frame: every drawn polygon of the map, with its
// texture and its lightmap, sent as vertex arrays in bare OpenGL, sectors farthest from the
// eye first. Without lights each polygon is one draw with its own lightmap bound, as the
// map's lightmaps are separate textures. With lights every lightmap is first copied into
// a tile of one atlas with two additive spots over it, all in one framebuffer bind, and
// then the polygons are drawn from the atlas, one draw per texture. The texture table's
// textures are used as they are; the lightmaps are uploaded again as textures of the floor.
class CMapFloor {
public:
    CMapFloor(CGlTestContext& context, const CPortalMap& map, const CObjectFrame& camera, float fov);
    CMapFloor(const CMapFloor&) = delete;
    CMapFloor& operator=(const CMapFloor&) = delete;
    ~CMapFloor();

    void Frame(CGlSurface& surface, bool lit);

private:
    struct Draw {
        GLuint texture;
        GLuint lightmap;
        int tile;   // index into tiles, the lightmap's place in the atlas
        int first;  // first vertex
        int count;
    };
    struct Tile {
        int x, y, width, height;
    };

    void SetCamera();
    void DrawLitTiles();
    void DrawArrays(const std::vector<float>& lightmapCoords);

    CGlTestContext& m_context;
    const CObjectFrame& m_camera;
    float m_fov;
    std::vector<float> m_positions;       // 3 a vertex, triangles
    std::vector<float> m_texCoords;       // 2 a vertex
    std::vector<float> m_lightmapCoords;  // 2 a vertex, of the polygon's own lightmap
    std::vector<float> m_atlasCoords;     // 2 a vertex, into its tile of the atlas
    std::vector<Draw> m_draws;
    std::vector<Tile> m_tiles;
    std::vector<GLuint> m_lightmaps;
    // The polygons by texture for the lit frame: per texture its first draw and count.
    std::vector<Draw> m_textureRuns;
    GLuint m_atlas = 0;
    GLuint m_framebuffer = 0;
    int m_atlasSize = 0;
};
