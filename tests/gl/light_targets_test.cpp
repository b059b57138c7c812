#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "TestLights.h"
#include "decal/DecalSet.h"
#include "geometry/LightList.h"
#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "math/ObjectFrame.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

constexpr int kViewSize = 96;
const CColor kBase(40, 40, 40);
// Brighter than the base by more than this counts as lit.
constexpr int kLitMargin = 40;
constexpr int kBaseTolerance = 3;

// Walls at z = 0 facing a camera on the -z side, each with its own lightmap, in one
// vertex array so that one DrawPolygons call draws them all.
class Walls {
public:
    static constexpr int kMaxWalls = 12;

    // Wall i spans x0..x1, y0..y1.
    void Add(float x0, float x1, float y0, float y1, float texelsPerUnit)
    {
        const CVector corners[4] = {CVector(x1, y1, 0), CVector(x0, y1, 0), CVector(x0, y0, 0), CVector(x1, y0, 0)};
        for (const CVector& corner : corners) {
            vertices.emplace_back();
            vertices.back().position = corner;
        }
        spans.push_back({x0, x1, y0, y1, texelsPerUnit});
        textures.push_back(std::make_unique<CTexture>());
        lightmaps.push_back(textures.back().get());
    }

    // Corners, planes and lightmaps, once every wall is added (the arrays no longer move).
    void Build()
    {
        for (size_t i = 0; i < spans.size(); ++i) {
            CPolygon& polygon = polygons[i];
            polygon.Allocate(4, nullptr);
            for (int k = 0; k < 4; ++k)
                polygon.SetCornerVertex(k, static_cast<int>(4 * i) + k);
            polygon.ComputePlane(vertices.data());
            polygon.lightmapIndex = static_cast<int>(i);
            polygon.BuildLightmap(vertices.data(), lightmaps.data(), spans[i].texelsPerUnit);
            polygon.FillLightmap(kBase, lightmaps.data());
        }
    }

    void Draw(COpenGLRenderer& renderer, int first, int count, CLightList* lights)
    {
        renderer.DrawPolygons(polygons + first, count, vertices.data(), nullptr, 255, lightmaps.data(),
                              nullptr, true, lights, nullptr, nullptr);
    }

    struct Span {
        float x0, x1, y0, y1, texelsPerUnit;
    };
    std::vector<CVertex> vertices;
    CPolygon polygons[kMaxWalls];
    std::vector<Span> spans;
    std::vector<std::unique_ptr<CTexture>> textures;
    std::vector<CTexture*> lightmaps;
};

struct LargeCase {
    std::string name;
    float width;   // of the wall, in world units
    float height;
    int lightmapLongSide;  // that the layout gives it
    int lightmapShortSide;
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

class LargeLightmapTest : public ::testing::TestWithParam<LargeCase> {};

// A lightmap larger than the render target was at first keeps its painted spot and gets
// the light's spot; the rest stays at the stored base colour.
TEST_P(LargeLightmapTest, KeepsPaintedContentAndGetsTheLightsSpot)
{
    const LargeCase& c = GetParam();
    CGlTestContext gl(kViewSize, kViewSize);
    constexpr float kTexelsPerUnit = 8.0f;
    Walls walls;
    walls.Add(-c.width / 2, c.width / 2, -c.height / 2, c.height / 2, kTexelsPerUnit);
    walls.Build();
    CTexture& lightmap = *walls.lightmaps[0];
    ASSERT_EQ(std::max(lightmap.width, lightmap.height), c.lightmapLongSide);
    ASSERT_EQ(std::min(lightmap.width, lightmap.height), c.lightmapShortSide);
    // Painted on the left of the view (+x), the light on the right.
    const CVector painted(c.width / 4, 0.0f, 0.0f);
    const CVector lit(-c.width / 4, 0.0f, 0.0f);
    const CVector plain(0.0f, 0.4f * c.height, 0.0f);
    float u = 0.0f;
    float v = 0.0f;
    walls.polygons[0].GetLightmapCoords(painted, u, v);
    walls.polygons[0].AddLightmapSpot(u, v, c.height / 4, CColor(200, 200, 200), walls.lightmaps.data());
    CLightList lights;
    AddWhitePointLight(lights, lit.Add(CVector(0.0f, 0.0f, -0.2f)), c.height / 4);

    const CObjectFrame camera = IdentityFrameAt(CVector(0.0f, 0.0f, -c.width / 2 - 1.0f));
    auto brightness = [&](const CVector& point) {
        int x = 0;
        int y = 0;
        EXPECT_TRUE(gl.WorldToPixel(camera, point, x, y));
        return static_cast<int>(gl.ReadPixel(x, y).g);
    };
    gl.Renderer().Clear(0);
    gl.SetCamera(camera);
    walls.Draw(gl.Renderer(), 0, 1, nullptr);
    const int paintedAlone = brightness(painted);
    ASSERT_GT(paintedAlone, kBase.g + kLitMargin);

    gl.Renderer().Clear(0);
    gl.SetCamera(camera);
    walls.Draw(gl.Renderer(), 0, 1, &lights);
    EXPECT_GE(g_textureTable.lightmapTarget.width, lightmap.width);
    EXPECT_GE(g_textureTable.lightmapTarget.height, lightmap.height);
    EXPECT_NEAR(brightness(painted), paintedAlone, kBaseTolerance);
    EXPECT_GT(brightness(lit), kBase.g + kLitMargin);
    EXPECT_NEAR(brightness(plain), kBase.g, kBaseTolerance);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeLightmapTest,
                         ::testing::Values(LargeCase{"Square1024", 100.0f, 100.0f, 1024, 1024},
                                           LargeCase{"Wide4096", 400.0f, 20.0f, 4096, 256}),
                         [](const ::testing::TestParamInfo<LargeCase>& info) { return info.param.name; });

// Twelve lit walls side by side with 512 x 512 lightmaps, more than the render target holds
// at once (nine), in one call.
class ManyWallsTest : public ::testing::Test {
protected:
    static constexpr int kWalls = 12;
    static constexpr float kTexelsPerUnit = 8.0f;
    CGlTestContext gl{kViewSize * 4, kViewSize};
    CObjectFrame camera = IdentityFrameAt(CVector(0.0f, 0.0f, -70.0f));
    Walls walls;
    CLightList lights;

    void SetUp() override
    {
        // 60 x 60 units with 2 between: 480 texels plus the margin, 512 x 512.
        for (int i = 0; i < kWalls; ++i) {
            const float x0 = 372.0f - 62.0f * i;
            walls.Add(x0 - 60.0f, x0, -30.0f, 30.0f, kTexelsPerUnit);
        }
        walls.Build();
        for (int i = 0; i < kWalls; ++i) {
            ASSERT_EQ(walls.lightmaps[i]->width, 512);
            ASSERT_EQ(walls.lightmaps[i]->height, 512);
            // Each wall's light sits at a different height, so no two walls look alike.
            AddWhitePointLight(lights, CVector(342.0f - 62.0f * i, -15.0f + 3.0f * i, -0.5f), 20.0f);
        }
    }

    std::vector<uint8_t> Frame(int first, int count)
    {
        gl.Renderer().Clear(0);
        gl.SetCamera(camera, 110.0f);
        walls.Draw(gl.Renderer(), first, count, &lights);
        return gl.ReadRgba();
    }
};

TEST_F(ManyWallsTest, EveryWallLooksAsWhenDrawnAlone)
{
    const long long bindsBefore = gl.Renderer().glState.FramebufferBinds();
    const std::vector<uint8_t> together = Frame(0, kWalls);
    const long long binds = gl.Renderer().glState.FramebufferBinds() - bindsBefore;
    // More than one filling of the target, far fewer binds than two per wall.
    EXPECT_GT(binds, 2);
    EXPECT_LT(binds, 2 * kWalls);
    std::vector<uint8_t> combined(together.size(), 0);
    int lit = 0;
    for (int i = 0; i < kWalls; ++i) {
        const std::vector<uint8_t> alone = Frame(i, 1);
        for (size_t k = 0; k < alone.size(); ++k)
            if (alone[k] != 0)
                combined[k] = alone[k];
        for (size_t k = 1; k < alone.size(); k += 4)
            lit += alone[k] > kBase.g + kLitMargin;
    }
    EXPECT_GT(lit, kWalls * 20);
    int differing = 0;
    for (size_t k = 0; k < together.size(); ++k)
        differing += together[k] != combined[k];
    EXPECT_EQ(differing, 0);
}

// A wall drawn again in the same frame with the same lights (a mirror level) takes its
// lit lightmap from the target without drawing it again, and so does it in the next frame
// while neither its lights nor its lightmap change.
TEST_F(ManyWallsTest, AWallDrawnAgainWithTheSameLightsReusesItsTile)
{
    gl.Renderer().Clear(0);
    gl.SetCamera(camera, 110.0f);
    const long passes = gl.Renderer().GetLightPassCount();
    walls.Draw(gl.Renderer(), 0, 3, &lights);
    EXPECT_EQ(gl.Renderer().GetLightPassCount() - passes, 3);
    const long long binds = gl.Renderer().glState.FramebufferBinds();
    const std::vector<uint8_t> first = gl.ReadRgba();
    walls.Draw(gl.Renderer(), 0, 3, &lights);
    EXPECT_EQ(gl.Renderer().GetLightPassCount() - passes, 3);
    EXPECT_EQ(gl.Renderer().glState.FramebufferBinds(), binds);
    EXPECT_EQ(gl.ReadRgba(), first);
    // A moved light moves its spot on every wall (all lie in its range in one plane,
    // the other walls' spots falling outside their lightmaps): all drawn anew.
    lights.head.next->position.y += 0.5f;
    walls.Draw(gl.Renderer(), 0, 3, &lights);
    EXPECT_EQ(gl.Renderer().GetLightPassCount() - passes, 6);
    // The next frame's first tiles lie where the previous frame's first ones, with the
    // spots from before the move, lay: drawn anew; the frame after keeps them.
    gl.Renderer().Clear(0);
    walls.Draw(gl.Renderer(), 0, 3, &lights);
    EXPECT_EQ(gl.Renderer().GetLightPassCount() - passes, 9);
    gl.Renderer().Clear(0);
    walls.Draw(gl.Renderer(), 0, 3, &lights);
    EXPECT_EQ(gl.Renderer().GetLightPassCount() - passes, 9);
    // A repainted lightmap: only that wall's lit copy is drawn again.
    walls.polygons[1].FillLightmap(kBase, walls.lightmaps.data());
    gl.Renderer().Clear(0);
    walls.Draw(gl.Renderer(), 0, 3, &lights);
    EXPECT_EQ(gl.Renderer().GetLightPassCount() - passes, 10);
}

// Frames whose lit lightmaps come from tiles kept from the frames before look exactly as
// when every lit lightmap is drawn anew, through moved lights, repainted lightmaps, walls
// left out for a frame and a target that fills up behind kept tiles.
TEST_F(ManyWallsTest, KeptTilesLookAsDrawnAnew)
{
    struct Step {
        const char* what;
        int first;
        int count;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"first frame", 0, 3, [] {}},
        {"nothing changed", 0, 3, [] {}},
        {"a light moved", 0, 3, [&] { lights.head.next->next->position.x += 6.0f; }},
        {"a lightmap repainted", 0, 3,
         [&] {
             float u = 0.0f;
             float v = 0.0f;
             walls.polygons[2].GetLightmapCoords(CVector(218.0f, 10.0f, 0.0f), u, v);
             walls.polygons[2].AddLightmapSpot(u, v, 8.0f, CColor(0, 90, 0), walls.lightmaps.data());
         }},
        {"a wall left out", 1, 2, [] {}},
        {"and back", 0, 3, [] {}},
        {"the target filled", 0, 9, [] {}},
        {"full behind kept tiles", 0, 10, [] {}},
    };
    std::vector<uint8_t> previous;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const std::vector<uint8_t> kept = Frame(step.first, step.count);
        gl.Renderer().lightTargets.Reset();
        const std::vector<uint8_t> anew = Frame(step.first, step.count);
        int differing = 0;
        for (size_t k = 0; k < kept.size(); ++k)
            differing += kept[k] != anew[k];
        EXPECT_EQ(differing, 0);
        // Every change is visible.
        if (!previous.empty() && std::string(step.what) != "nothing changed") {
            EXPECT_NE(anew, previous);
        }
        previous = anew;
    }
}

// Lit lightmaps prepared for several DrawPolygons calls ahead of drawing them give the
// picture those calls give on their own, in one framebuffer bind for as much as the target
// holds: calls within one filling of the target, calls beyond it, and a call repeated in
// the frame (a mirror level).
TEST_F(ManyWallsTest, LightsPreparedAheadLookAsLitByEachCall)
{
    struct Call {
        int first;
        int count;
    };
    struct Case {
        const char* name;
        std::vector<Call> calls;
        long long preparedBinds;
        long long ownBinds;
        int facingAway;  // a wall turned away from the camera, or -1
    };
    const Case cases[] = {
        {"within one filling", {{0, 3}, {3, 3}, {6, 3}}, 2, 6, -1},
        // The ninth wall fills the target: the tenth is lit when its call draws it.
        {"beyond one filling", {{0, 4}, {4, 4}, {8, 4}}, 4, 8, -1},
        {"a call again", {{0, 3}, {3, 2}, {0, 3}}, 2, 4, -1},
        // Its plane tilted so that the camera sees its back, while points close before
        // the walls see its front: it gets no lit lightmap, the walls after it theirs.
        {"a wall facing away", {{0, 3}, {3, 3}, {6, 3}}, 2, 6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CVector normal = c.facingAway >= 0 ? walls.polygons[c.facingAway].normal : CVector();
        if (c.facingAway >= 0)
            walls.polygons[c.facingAway].normal = CVector(0.0f, -0.1f, 1.0f);
        auto frame = [&](bool prepared, long long& binds, long& passes) {
            gl.Renderer().lightTargets.Reset();
            gl.Renderer().Clear(0);
            gl.SetCamera(camera, 110.0f);
            const long long before = gl.Renderer().glState.FramebufferBinds();
            const long passesBefore = gl.Renderer().GetLightPassCount();
            if (prepared) {
                gl.Renderer().BeginLightPreparation();
                for (const Call& call : c.calls)
                    gl.Renderer().PrepareLights(walls.polygons + call.first, call.count, walls.vertices.data(),
                                                walls.lightmaps.data(), nullptr, true, &lights, nullptr);
                gl.Renderer().EndLightPreparation();
            }
            for (const Call& call : c.calls)
                walls.Draw(gl.Renderer(), call.first, call.count, &lights);
            binds = gl.Renderer().glState.FramebufferBinds() - before;
            passes = gl.Renderer().GetLightPassCount() - passesBefore;
            return gl.ReadRgba();
        };
        long long ownBinds = 0;
        long long preparedBinds = 0;
        long ownPasses = 0;
        long preparedPasses = 0;
        const std::vector<uint8_t> own = frame(false, ownBinds, ownPasses);
        const std::vector<uint8_t> prepared = frame(true, preparedBinds, preparedPasses);
        if (c.facingAway >= 0)
            walls.polygons[c.facingAway].normal = normal;
        int differing = 0;
        for (size_t k = 0; k < own.size(); ++k)
            differing += own[k] != prepared[k];
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(ownBinds, c.ownBinds);
        EXPECT_EQ(preparedBinds, c.preparedBinds);
        EXPECT_EQ(preparedPasses, ownPasses);
    }
}

// In an ordinary pass a portal surface is drawn only through its decals: it gets a lit
// lightmap only when it has decals, and they are drawn with it.
TEST(PortalSurfaceLightTest, OnlyItsDecalsTakeTheLitLightmap)
{
    CGlTestContext gl(kViewSize, kViewSize);
    Walls walls;
    walls.Add(-2.0f, 2.0f, -2.0f, 2.0f, 8.0f);
    walls.Build();
    walls.polygons[0].portalSurface = 1;
    CLightList lights;
    AddWhitePointLight(lights, CVector(1.0f, 1.0f, -0.3f), 1.5f);
    const CObjectFrame camera = IdentityFrameAt(CVector(0.0f, 0.0f, -3.0f));
    auto draw = [&](CDecalSet* sets) {
        gl.Renderer().Clear(0);
        gl.SetCamera(camera);
        gl.Renderer().DrawPolygons(walls.polygons, 1, walls.vertices.data(), nullptr, 255, walls.lightmaps.data(),
                                   sets, true, &lights, nullptr, nullptr);
    };
    const long passes = gl.Renderer().GetLightPassCount();
    draw(nullptr);
    EXPECT_EQ(gl.Renderer().GetLightPassCount(), passes);

    // A decal over the whole wall, white, taking the wall's lightmap.
    CDecalSet sets[1];
    CDecal& decal = *sets[0].NewDecal(true);
    decal.vertices = new CVertex[4];
    decal.vertexCount = 4;
    decal.polygon.Allocate(4, nullptr);
    decal.polygon.lightmapIndex = 0;
    for (int k = 0; k < 4; ++k) {
        decal.vertices[k].position = walls.vertices[k].position;
        decal.polygon.SetCornerVertex(k, k);
        float u = 0.0f;
        float v = 0.0f;
        walls.polygons[0].GetLightmapCoords(walls.vertices[k].position, u, v);
        decal.polygon.SetLightmapCoord(k, u, v);
    }
    decal.polygon.ComputePlane(decal.vertices);
    walls.polygons[0].decalSetIndex = 0;
    draw(sets);
    EXPECT_EQ(gl.Renderer().GetLightPassCount(), passes + 1);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(gl.WorldToPixel(camera, CVector(1.0f, 1.0f, 0.0f), x, y));
    EXPECT_GT(gl.ReadPixel(x, y).g, kBase.g + kLitMargin);
    ASSERT_TRUE(gl.WorldToPixel(camera, CVector(-1.5f, -1.5f, 0.0f), x, y));
    EXPECT_NEAR(gl.ReadPixel(x, y).g, kBase.g, kBaseTolerance);
}

}  // namespace
