// Lit lightmaps of a large open grid prepared in batches: a frame whose tiles need several
// fillings of the light target looks exactly like the frame drawn from one filling, a
// frame of the 64 x 64 grid binds the target's framebuffer a few times at most, and a
// lightmap painted or a decal added shows in the next frame as when every tile is drawn
// anew.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "GlTestContext.h"
#include "GridScenes.h"
#include "OpenGrid.h"
#include "SolidTexture.h"
#include "decal/DecalSet.h"
#include "geometry/Polygon.h"
#include "mapfile/MapFileLoader.h"
#include "portal/Frustum.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "render/ShaderRenderer.h"
#include "texture/TextureTable.h"

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr float kFieldOfView = 45.0f;
// Room for about 25 of the grid's lit lightmaps: a frame of the 16 x 16 grid needs many
// fillings.
constexpr int kSmallTarget = 64;

class GridFrame {
public:
    GridFrame(CGlTestContext& gl, int cells) : m_gl(gl)
    {
        const std::string text = OpenGridMapText(cells);
        CMapFileLoader loader;
        const CMapFileLoader::Result result = loader.LoadText("grid", text.data(), text.size(), m_map, m_description);
        EXPECT_EQ(result, CMapFileLoader::Result::Loaded) << loader.GetError();
        m_camera = m_description.start;
        // One light at the camera, one above the middle of the grid, dim enough that no
        // lit lightmap saturates.
        CLight* first = m_map.lights.First();
        first->position = m_camera.position;
        first->next->position = CVector(2.0f * cells, 3.0f, 2.0f * cells);
        first->intensity = first->next->intensity = 0.3f;
        ViewFrustumOf(m_frustum, m_camera);
    }

    // One frame by the context's renderer: its pixels, framebuffer binds and light passes.
    std::vector<uint8_t> Draw(long long* binds = nullptr, long* passes = nullptr)
    {
        CRenderer& renderer = m_gl.Active();
        renderer.Clear(0);
        m_gl.SetCamera(m_camera, kFieldOfView);
        const CRenderCounts before = renderer.GetCounts();
        m_map.Render(&renderer, m_frustum, -1, true);
        const CRenderCounts after = renderer.GetCounts();
        if (binds)
            *binds = after.framebufferBinds - before.framebufferBinds;
        if (passes)
            *passes = static_cast<long>(after.lightPasses - before.lightPasses);
        return m_gl.ReadRgba();
    }

    // The floor of the cell at (i, j) and its sector.
    CSector& Sector(int i, int j, int cells) { return m_map.sectors[j * cells + i]; }

    CPortalMap m_map;
    CMapDescription m_description;
    CObjectFrame m_camera;

private:
    CGlTestContext& m_gl;
    CFrustum m_frustum;
};

// Texels of the size x size lower-left corner of target that are not black.
int LitTexels(const CTexture& target, int size)
{
    std::vector<uint8_t> texels(static_cast<size_t>(target.width) * static_cast<size_t>(target.height) * 4);
    glBindTexture(GL_TEXTURE_2D, target.glTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    int lit = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint8_t* texel = &texels[(static_cast<size_t>(y) * static_cast<size_t>(target.width) + x) * 4];
            lit += texel[0] != 0 || texel[1] != 0 || texel[2] != 0;
        }
    return lit;
}

void UseWholeTarget(COpenGLRenderer& renderer)
{
    const CTexture& target = g_textureTable.lightmapTarget;
    renderer.lightTargets.SetSize(target.width, target.height);
}

// The light targets of the context's renderer.
CLightTargets& LightTargetsOf(CGlTestContext& gl)
{
    if (auto* shader = dynamic_cast<CShaderRenderer*>(&gl.Active()))
        return shader->lightTargets;
    return gl.Renderer().lightTargets;
}

// Both renderers place and draw their tiles with the same code: on either, a frame in many
// fillings of the target is pixel for pixel the frame of one filling.
TEST(GridLightBatchesTest, OnEitherRendererSeveralFillingsLookAsOne)
{
    constexpr int kCells = 16;
    CGlTestContext gl(kWidth, kHeight);
    GridFrame grid(gl, kCells);
    CLightTargets& targets = LightTargetsOf(gl);
    long long binds = 0;
    const std::vector<uint8_t> whole = grid.Draw(&binds);
    EXPECT_EQ(binds, 2);
    targets.SetSize(kSmallTarget, kSmallTarget);
    long passes = 0;
    const std::vector<uint8_t> batched = grid.Draw(&binds, &passes);
    EXPECT_EQ(CountDifferentPixels(whole, batched), 0);
    EXPECT_GT(binds, 20);
    EXPECT_GT(passes, 200);
    const CTexture& target = g_textureTable.lightmapTarget;
    targets.SetSize(target.width, target.height);
}

TEST(GridLightBatchesTest, AFrameOfSeveralFillingsLooksAsOneFilling)
{
    constexpr int kCells = 16;
    CGlTestContext gl(kWidth, kHeight);
    GridFrame grid(gl, kCells);
    long long binds = 0;
    long passes = 0;
    const std::vector<uint8_t> whole = grid.Draw(&binds, &passes);
    EXPECT_EQ(binds, 2);  // bound and unbound once
    EXPECT_GT(passes, 200);
    gl.Renderer().lightTargets.SetSize(kSmallTarget, kSmallTarget);
    long long smallBinds = 0;
    long smallPasses = 0;
    const std::vector<uint8_t> batched = grid.Draw(&smallBinds, &smallPasses);
    EXPECT_EQ(CountDifferentPixels(whole, batched), 0);
    // One bind and unbind a filling of 9 tiles; a sector cut by the end of a filling has
    // its first tiles drawn again in the next.
    EXPECT_GE(smallBinds, 2 * (passes / 9));
    EXPECT_GE(smallPasses, passes);
    EXPECT_LE(smallPasses, passes + smallBinds / 2 * 6);
    // The fillings went into both targets in turn: each holds lit tiles.
    COpenGLRenderer& renderer = gl.Renderer();
    EXPECT_EQ(renderer.lightTargets.TargetCount(), 2);
    for (int target = 0; target < 2; ++target) {
        SCOPED_TRACE(target);
        EXPECT_GT(LitTexels(renderer.TargetTexture(target), kSmallTarget), kSmallTarget * kSmallTarget / 4);
    }
    UseWholeTarget(gl.Renderer());
}

TEST(GridLightBatchesTest, AFrameOfTheLargestGridBindsTheTargetOnce)
{
    constexpr int kCells = 64;
    CGlTestContext gl(kWidth / 2, kHeight / 2);
    GridFrame grid(gl, kCells);
    long long binds = 0;
    long passes = 0;
    grid.Draw(&binds, &passes);
    EXPECT_LE(binds, 16);
    EXPECT_GT(passes, 4000);
    // Nothing changed: every tile is kept, the target not bound at all.
    grid.Draw(&binds, &passes);
    EXPECT_EQ(binds, 0);
    EXPECT_EQ(passes, 0);
}

// A change made between two frames, the target whole (tiles kept from frame to frame) or
// small (every frame in several fillings).
struct ChangeCase {
    const char* name;
    int targetSize;  // 0: the whole target
    bool decal;      // a decal added, else a spot painted into a lightmap
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class GridChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(GridChangeTest, ShowsInTheNextFrameAsWhenDrawnAnew)
{
    const ChangeCase& c = GetParam();
    constexpr int kCells = 8;
    CGlTestContext gl(kWidth, kHeight);
    // Made before the map, whose decal borrows it.
    CTexture decalTexture;
    MakeSolidTexture(decalTexture, 1, CColor(250, 20, 20), 255);
    GridFrame grid(gl, kCells);
    if (c.targetSize > 0)
        gl.Renderer().lightTargets.SetSize(c.targetSize, c.targetSize);
    grid.Draw();
    const std::vector<uint8_t> before = grid.Draw();
    // The floor of a cell near the camera, in full view.
    CSector& sector = grid.Sector(2, 2, kCells);
    CPolygon& floor = sector.polygons[0];
    ASSERT_GT(floor.normal.y, 0.5f);
    if (c.decal) {
        AddFloorDecal(sector, floor, grid.m_map.vertices, &decalTexture);
    } else {
        float u = 0.0f;
        float v = 0.0f;
        floor.GetLightmapCoords(CVector(10.0f, 0.0f, 10.0f), u, v);
        floor.AddLightmapSpot(u, v, 1.5f, CColor(0, 200, 0), sector.lightmaps);
    }
    long passes = 0;
    const std::vector<uint8_t> next = grid.Draw(nullptr, &passes);
    EXPECT_GT(CountDifferentPixels(before, next), 20);
    gl.Renderer().lightTargets.Reset();
    const std::vector<uint8_t> anew = grid.Draw();
    EXPECT_EQ(CountDifferentPixels(next, anew), 0);
    UseWholeTarget(gl.Renderer());
}

INSTANTIATE_TEST_SUITE_P(Changes, GridChangeTest,
                         ::testing::Values(ChangeCase{"PaintedKeptTiles", 0, false},
                                           ChangeCase{"PaintedBatched", kSmallTarget, false},
                                           ChangeCase{"DecalKeptTiles", 0, true},
                                           ChangeCase{"DecalBatched", kSmallTarget, true}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

}  // namespace
