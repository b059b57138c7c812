// Sectors drawn as batches (CRenderer::DrawPolygonBatch): a frame is the frame with every
// sector's polygons drawn one by one, with the lights off and on and through mirrors, and
// a lightmap painted (with the lights off, or on and then off) or a decal added after a
// batched frame shows in the next frame as when drawn one by one.
//
// "The same" allows one level in a few pixels: a lightmap drawn from the batch's atlas
// is sampled at its coordinates scaled and offset into the atlas (as a lit lightmap is
// into its tile), so the filter's weights of a pixel whose weight lies on a rounding step
// may come out a step apart. With the lightmaps in a pattern where every texel differs
// from its neighbours that is 5 to 10 pixels of 19,200, by one level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GlCallCounter.h"
#include "GlTestContext.h"
#include "GridScenes.h"
#include "OpenGrid.h"
#include "SolidTexture.h"
#include "decal/DecalSet.h"
#include "geometry/Polygon.h"
#include "mapfile/MapFileLoader.h"
#include "portal/BuiltInMaps.h"
#include "portal/Frustum.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "render/LightTargets.h"
#include "texture/TextureTable.h"
#include "texture/Texture.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr float kFieldOfView = 45.0f;

enum class Source { kGrid, kMap2 };

// Texels of every lightmap of map in a pattern of its own (no two neighbours alike), so
// that a lightmap sampled at another place or filtered against other texels shows.
void PaintPatterns(CPortalMap& map)
{
    int seed = 0;
    for (int s = 0; s < map.sectorCount; ++s) {
        const CSector& sector = map.sectors[s];
        for (int i = 0; i < sector.lightmapCount; ++i) {
            CTexture& lightmap = *sector.lightmaps[i];
            if (!lightmap.pixels)
                continue;
            ++seed;
            for (int t = 0; t < lightmap.width * lightmap.height; ++t) {
                lightmap.pixels[4 * t + 0] = static_cast<uint8_t>(60 + (t * 37 + seed * 11) % 190);
                lightmap.pixels[4 * t + 1] = static_cast<uint8_t>(60 + (t * 53 + seed * 7) % 190);
                lightmap.pixels[4 * t + 2] = static_cast<uint8_t>(60 + (t * 29 + seed * 13) % 190);
            }
            lightmap.dirty = 1;
        }
    }
}

class MapFrame {
public:
    MapFrame(CGlTestContext& gl, Source source) : m_gl(gl)
    {
        if (source == Source::kGrid) {
            const std::string text = OpenGridMapText(8);
            CMapFileLoader loader;
            CMapDescription description;
            EXPECT_EQ(loader.LoadText("grid", text.data(), text.size(), m_map, description),
                      CMapFileLoader::Result::Loaded)
                << loader.GetError();
            m_camera = description.start;
        } else {
            // The portal demo's start in map 2, turned to see a mirror.
            BuildMap2(m_map);
            m_camera = IdentityFrameAt(CVector(7.0f, 2.0f, 5.0f));
        }
        CLight* first = m_map.lights.First();
        first->position = m_camera.position;
        first->next->position = m_camera.position.Add(m_camera.axis2.Scale(12.0f)).Add(CVector(0.0f, 1.0f, 0.0f));
        first->intensity = first->next->intensity = 0.3f;
        PaintPatterns(m_map);
        ViewFrustumOf(m_frustum, m_camera);
    }

    void SetLights(bool on)
    {
        for (CLight* light = m_map.lights.head.next; light != &m_map.lights.tail; light = light->next)
            light->enabled = on ? 1 : 0;
    }

    // One frame as the portal demo draws it; its pixels.
    std::vector<uint8_t> Draw()
    {
        COpenGLRenderer& renderer = m_gl.Renderer();
        renderer.Clear(0);
        m_gl.SetCamera(m_camera, kFieldOfView);
        m_map.Render(&renderer, m_frustum, -1, true);
        return m_gl.ReadRgba();
    }

    // The same frame with every sector's polygons drawn one by one (no batch key), after
    // which the sectors get new keys.
    std::vector<uint8_t> DrawOneByOne()
    {
        for (int s = 0; s < m_map.sectorCount; ++s)
            m_map.sectors[s].batchKey.reset();
        const std::vector<uint8_t> pixels = Draw();
        for (int s = 0; s < m_map.sectorCount; ++s)
            m_map.sectors[s].batchKey = std::make_shared<CPolygonBatchKey>();
        return pixels;
    }

    // The same frame with every sector's polygons drawn one by one, the sectors keeping
    // their keys (and batches) for the next frames.
    std::vector<uint8_t> DrawOneByOneKeepingBatches()
    {
        std::vector<std::shared_ptr<CPolygonBatchKey>> keys(static_cast<size_t>(m_map.sectorCount));
        for (int s = 0; s < m_map.sectorCount; ++s)
            keys[static_cast<size_t>(s)].swap(m_map.sectors[s].batchKey);
        const std::vector<uint8_t> pixels = Draw();
        for (int s = 0; s < m_map.sectorCount; ++s)
            keys[static_cast<size_t>(s)].swap(m_map.sectors[s].batchKey);
        return pixels;
    }

    CPortalMap m_map;
    CObjectFrame m_camera;

private:
    CGlTestContext& m_gl;
    CFrustum m_frustum;
};

int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if ((i & 3) != 3)
            largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// Equal but for one level in at most one pixel of 500.
void ExpectSamePicture(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    EXPECT_LE(LargestDifference(a, b), 1);
    EXPECT_LE(CountDifferentPixels(a, b), kWidth * kHeight / 500);
}

int CountLit(const std::vector<uint8_t>& pixels)
{
    int lit = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 30;
    return lit;
}

struct FrameCase {
    const char* name;
    Source source;
    bool lights;
    bool mirrors;  // the view holds a reflection
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class BatchedFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(BatchedFrameTest, LooksAsTheSectorsDrawnOneByOne)
{
    const FrameCase& c = GetParam();
    CGlTestContext gl(kWidth, kHeight);
    MapFrame frame(gl, c.source);
    frame.SetLights(c.lights);
    frame.Draw();  // makes the batches
    const std::vector<uint8_t> batched = frame.Draw();
    EXPECT_EQ(frame.m_map.GetTraversalStats().mirrorPasses > 0, c.mirrors);
    const std::vector<uint8_t> oneByOne = frame.DrawOneByOne();
    EXPECT_GT(CountLit(batched), kWidth * kHeight / 2);
    ExpectSamePicture(batched, oneByOne);
    // The sectors' new keys: batches made anew, the old ones released.
    EXPECT_EQ(CountDifferentPixels(frame.Draw(), batched), 0);
}

INSTANTIATE_TEST_SUITE_P(Maps, BatchedFrameTest,
                         ::testing::Values(FrameCase{"GridLightsOff", Source::kGrid, false, false},
                                           FrameCase{"GridLightsOn", Source::kGrid, true, false},
                                           FrameCase{"MirrorsLightsOff", Source::kMap2, false, true},
                                           FrameCase{"MirrorsLightsOn", Source::kMap2, true, true}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// The grid lit by a light that moves from frame to frame, so that polygons gain, lose and
// change tiles (in both light targets): each frame drawn from the kept batches is the
// frame drawn one by one, and the lit polygons come from the batch (drawn one by one, the
// frame sends far more corners through glBegin). With light targets of 64 x 64 texels a
// frame takes several fillings of both targets.
class BatchedLitFramesTest : public ::testing::TestWithParam<int> {};

TEST_P(BatchedLitFramesTest, LookAsDrawnOneByOneWhileTheLightMoves)
{
    const int targetSide = GetParam();
    CGlTestContext gl(kWidth, kHeight);
    CLightTargets& targets = gl.Renderer().lightTargets;
    const CTexture& whole = g_textureTable.lightmapTarget;
    targets.SetSize(targetSide > 0 ? targetSide : whole.width, targetSide > 0 ? targetSide : whole.height);
    MapFrame frame(gl, Source::kGrid);
    frame.SetLights(false);
    frame.Draw();  // makes the batches
    long long vertices = GlCallCounter::ImmediateVertices();
    frame.Draw();
    const long long unlitVertices = GlCallCounter::ImmediateVertices() - vertices;
    frame.SetLights(true);
    CLight& light = *frame.m_map.lights.First();
    light.intensity = 1.0f;
    std::vector<uint8_t> previous = frame.Draw();
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        light.position = light.position.Add(frame.m_camera.axis2.Scale(2.5f)).Add(CVector(0.7f, 0.0f, 0.0f));
        const std::vector<uint8_t> batched = frame.Draw();
        // Again, its tiles kept: the light pass draws nothing, the polygons as before.
        vertices = GlCallCounter::ImmediateVertices();
        EXPECT_EQ(CountDifferentPixels(frame.Draw(), batched), 0);
        const long long batchedVertices = GlCallCounter::ImmediateVertices() - vertices;
        vertices = GlCallCounter::ImmediateVertices();
        const std::vector<uint8_t> oneByOne = frame.DrawOneByOneKeepingBatches();
        const long long oneByOneVertices = GlCallCounter::ImmediateVertices() - vertices;
        ExpectSamePicture(batched, oneByOne);
        EXPECT_EQ(batchedVertices, unlitVertices);
        EXPECT_GT(oneByOneVertices, batchedVertices + 100);
        // The light moved: the picture changed.
        EXPECT_GT(CountDifferentPixels(batched, previous), 100);
        previous = batched;
    }
    EXPECT_EQ(targets.TargetCount(), targetSide > 0 ? 2 : 1);
    targets.SetSize(whole.width, whole.height);
}

INSTANTIATE_TEST_SUITE_P(Targets, BatchedLitFramesTest, ::testing::Values(0, 64),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param > 0 ? std::string("SmallTargets") : std::string("WholeTarget");
                         });

// Two squares side by side filling most of the view, each with a lightmap of its own
// (red, green) whose coordinates run from edge to edge: filtered at their edges, the
// lightmaps in the batch's atlas read black beyond them, as each clamped on its own does;
// a part of the batch draws that part alone.
TEST(BatchedSquaresTest, LightmapEdgesAreFilteredAgainstBlack)
{
    CGlTestContext gl(kWidth, kHeight);
    CTexture texture;
    MakeSolidTexture(texture, 1, CColor(255, 255, 255), 255);
    CTexture lightmaps[2];
    const CColor colours[2] = {CColor(250, 40, 40), CColor(40, 250, 40)};
    CTexture* stored[2] = {&lightmaps[0], &lightmaps[1]};
    CVertex vertices[8];
    CPolygon squares[2];
    const float coords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 2; ++i) {
        lightmaps[i].dynamic = 1;
        lightmaps[i].AllocateDynamic(4, 4, 1.0f);
        lightmaps[i].Fill(colours[i]);
        const float x0 = i == 0 ? 0.0f : -1.0f;
        const CVector corners[4] = {CVector(x0 + 1.0f, 0.75f, 0), CVector(x0, 0.75f, 0), CVector(x0, -0.75f, 0),
                                    CVector(x0 + 1.0f, -0.75f, 0)};
        squares[i].Allocate(4, &texture);
        for (int k = 0; k < 4; ++k) {
            vertices[4 * i + k].position = corners[k];
            squares[i].SetCorner(k, 4 * i + k, coords[k][0], coords[k][1]);
            squares[i].SetLightmapCoord(k, coords[k][0], coords[k][1]);
        }
        squares[i].lightmapIndex = i;
        squares[i].ComputePlane(vertices);
    }
    const CObjectFrame camera = IdentityFrameAt(CVector(0.0f, 0.0f, -2.2f));
    auto draw = [&](const std::shared_ptr<CPolygonBatchKey>& key, int first, int count) {
        gl.Renderer().Clear(0);
        gl.SetCamera(camera, kFieldOfView);
        gl.Renderer().DrawPolygonBatch(key, squares, 2, first, count, vertices, stored, nullptr, nullptr);
        return gl.ReadRgba();
    };
    const auto key = std::make_shared<CPolygonBatchKey>();
    draw(key, 0, 2);
    const long long sent = GlCallCounter::ImmediateVertices();
    const std::vector<uint8_t> batched = draw(key, 0, 2);
    EXPECT_EQ(GlCallCounter::ImmediateVertices(), sent);
    ExpectSamePicture(batched, draw(nullptr, 0, 2));
    EXPECT_GT(CountLit(batched), kWidth * kHeight / 2);
    // A part of the batch: the second square alone, from the arrays too.
    const long long corners = GlCallCounter::ImmediateVertices();
    const std::vector<uint8_t> second = draw(key, 1, 1);
    EXPECT_EQ(GlCallCounter::ImmediateVertices(), corners);
    ExpectSamePicture(second, draw(nullptr, 1, 1));
    EXPECT_LT(CountLit(second), CountLit(batched) * 2 / 3);
    EXPECT_GT(CountLit(second), CountLit(batched) / 3);
}

enum class Change { kPainted, kPaintedWhileLit, kDecal };

struct ChangeCase {
    const char* name;
    Change change;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class BatchedChangeTest : public ::testing::TestWithParam<ChangeCase> {};

// With the lights off the grid is drawn from its batches; the change comes after a
// batched frame (a painted lightmap uploaded by a lit frame in between for
// kPaintedWhileLit) and the next frame shows it as drawing one by one does.
TEST_P(BatchedChangeTest, ShowsInTheNextFrame)
{
    const ChangeCase& c = GetParam();
    CGlTestContext gl(kWidth, kHeight);
    CTexture decalTexture;  // made before the map, whose decal borrows it
    MakeSolidTexture(decalTexture, 1, CColor(250, 20, 20), 255);
    MapFrame frame(gl, Source::kGrid);
    frame.SetLights(false);
    frame.Draw();
    const std::vector<uint8_t> before = frame.Draw();
    // The floor of a cell near the camera, in full view.
    CSector& sector = frame.m_map.sectors[2 * 8 + 2];
    CPolygon& floor = sector.polygons[0];
    ASSERT_GT(floor.normal.y, 0.5f);
    if (c.change == Change::kDecal) {
        AddFloorDecal(sector, floor, frame.m_map.vertices, &decalTexture);
    } else {
        float u = 0.0f;
        float v = 0.0f;
        floor.GetLightmapCoords(CVector(10.0f, 0.0f, 10.0f), u, v);
        floor.AddLightmapSpot(u, v, 1.5f, CColor(0, 200, 0), sector.lightmaps);
    }
    if (c.change == Change::kPaintedWhileLit) {
        frame.SetLights(true);
        frame.Draw();
        frame.SetLights(false);
    }
    const std::vector<uint8_t> next = frame.Draw();
    EXPECT_GT(CountDifferentPixels(before, next), 20);
    ExpectSamePicture(next, frame.DrawOneByOne());
}

INSTANTIATE_TEST_SUITE_P(Changes, BatchedChangeTest,
                         ::testing::Values(ChangeCase{"Painted", Change::kPainted},
                                           ChangeCase{"PaintedWhileLit", Change::kPaintedWhileLit},
                                           ChangeCase{"Decal", Change::kDecal}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

}  // namespace
