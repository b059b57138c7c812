/*
 * Draws one lightmapped wall through the active renderer and checks by pixels what the lights
 * passed along add to it. The fixture fills the wall's lightmap with one grey level, so a point
 * counts as unlit while its pixel stays near that level and as lit once it is clearly brighter.
 * Tests put lights into the shared list, draw, then read back single pixels or the whole picture.
 * Further tests cover how the lit lightmap is built and which GL state a lit draw leaves behind.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

#include "GlTestContext.h"
#include "ReferenceImage.h"
#include "TestLights.h"
#include "TestPolygon.h"
#include "math/ObjectFrame.h"
#include "geometry/LightList.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

constexpr int kSize = 128;
constexpr float kTexelsPerUnit = 8.0f;
constexpr uint8_t kStoredLevel = 40;
// Brighter than the stored lightmap by more than this counts as lit.
constexpr int kLitMargin = 40;
constexpr int kUnlitTolerance = 3;

// A 4 x 4 lightmapped wall at z = 0 facing a camera at (0, 0, -3).
class LightPassTest : public ::testing::Test {
protected:
    // Declared first, so the GL context exists before the members below are constructed and
    // outlives them on destruction.
    CGlTestContext gl{kSize, kSize};
    CObjectFrame camera = IdentityFrameAt(CVector(0.0f, 0.0f, -3.0f));
    CTestPolygon wall{{CVector(2, 2, 0), CVector(-2, 2, 0), CVector(-2, -2, 0), CVector(2, -2, 0)}};
    CTexture lightmap;
    // The table handed to the polygon and renderer calls; the wall's lightmapIndex of 0 selects
    // its single entry.
    CTexture* lightmaps[1] = {&lightmap};
    CLightList lights;

    void SetUp() override
    {
        wall.polygon.lightmapIndex = 0;
        wall.polygon.BuildLightmap(wall.Vertices(), lightmaps, kTexelsPerUnit);
        wall.polygon.FillLightmap(CColor(kStoredLevel, kStoredLevel, kStoredLevel), lightmaps);
        gl.Active().Clear(0);
        gl.SetCamera(camera);
    }

    // The light joins the fixture's list, and the returned reference lets a test change its fields
    // before Draw.
    CLight& AddLight(const CVector& position, float radius) { return AddWhitePointLight(lights, position, radius); }

    // Does not clear, so a test that draws twice must call Clear in between. A null lightList
    // draws the stored lightmap alone; lightFrame is the object frame under which the wall stands
    // when the lights are in world coordinates.
    void Draw(CLightList* lightList, const CObjectFrame* lightFrame = nullptr)
    {
        gl.Active().DrawPolygons(&wall.polygon, 1, wall.Vertices(), nullptr, 255, lightmaps, nullptr, true,
                                   lightList, nullptr, lightFrame);
    }

    // Projects point with the fixture's camera alone, ignoring any object frame or matrix applied
    // to the wall. Green stands for all channels, which holds only for the grey lightmap under
    // white lights.
    int Brightness(const CVector& point)
    {
        int x = 0;
        int y = 0;
        EXPECT_TRUE(gl.WorldToPixel(camera, point, x, y));
        const CGlTestContext::Pixel p = gl.ReadPixel(x, y);
        return p.g;
    }
};

// The two points are 2.5 apart in x and in y, about 3.54 in all, so a light of radius 2 at the
// first cannot reach the second.
const CVector kSpot(1.0f, 1.0f, 0.0f);
const CVector kFarFromSpot(-1.5f, -1.5f, 0.0f);

TEST_F(LightPassTest, WithoutLightsTheStoredLightmapIsDrawn)
{
    Draw(nullptr);
    EXPECT_NEAR(Brightness(kSpot), kStoredLevel, kUnlitTolerance);
    EXPECT_NEAR(Brightness(kFarFromSpot), kStoredLevel, kUnlitTolerance);
}

// One light and whether it should brighten kSpot; type 1 is the value that gives light here, type
// 2 does not.
struct LightCase {
    const char* name;
    CVector position;
    float radius;
    uint8_t enabled;
    float intensity;
    int type;
    bool lit;
};

class LightCaseTest : public LightPassTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LightCaseTest, OnlyLightsInFrontAndInRangeBrightenTheNearestPoint)
{
    const LightCase& c = GetParam();
    CLight& light = AddLight(c.position, c.radius);
    light.enabled = c.enabled;
    light.intensity = c.intensity;
    light.type = c.type;
    Draw(&lights);
    if (c.lit)
        EXPECT_GT(Brightness(kSpot), kStoredLevel + kLitMargin);
    else
        EXPECT_NEAR(Brightness(kSpot), kStoredLevel, kUnlitTolerance);
    // Holds for the lit cases too: the light's reach ends before this point.
    EXPECT_NEAR(Brightness(kFarFromSpot), kStoredLevel, kUnlitTolerance);
    EXPECT_FALSE(gl.Renderer().renderingToTarget);
}

// The camera is on the negative z side, so z = 0.5 puts a light behind the wall. The radius itself
// is out of range: at z = -2 with radius 2 the strength (2 - 2) / 2 is 0. The last three rows
// repeat the first with one field changed.
INSTANTIATE_TEST_SUITE_P(Lights, LightCaseTest,
                         ::testing::Values(LightCase{"inThePlane", CVector(1, 1, 0), 2.0f, 1, 1.0f, 1, true},
                                           LightCase{"inFront", CVector(1, 1, -0.5f), 2.0f, 1, 1.0f, 1, true},
                                           LightCase{"behind", CVector(1, 1, 0.5f), 2.0f, 1, 1.0f, 1, false},
                                           LightCase{"atRadius", CVector(1, 1, -2), 2.0f, 1, 1.0f, 1, false},
                                           LightCase{"beyondRadius", CVector(1, 1, -2.5f), 2.0f, 1, 1.0f, 1, false},
                                           LightCase{"disabled", CVector(1, 1, 0), 2.0f, 0, 1.0f, 1, false},
                                           LightCase{"noIntensity", CVector(1, 1, 0), 2.0f, 1, 0.0f, 1, false},
                                           LightCase{"notAPointLight", CVector(1, 1, 0), 2.0f, 1, 1.0f, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LightPassTest, LightFrameTurnsTheLightIntoTheWallsCoordinates)
{
    // The wall drawn one unit further away; the light given in world coordinates.
    const CObjectFrame object = IdentityFrameAt(CVector(0.0f, 0.0f, 1.0f));
    // In the wall's coordinates this is z = 0.5 - 1 = -0.5, in front of it. Taken without the
    // frame, z = 0.5 would count as behind and leave the wall dark.
    AddLight(CVector(1.0f, 1.0f, 0.5f), 2.0f);
    gl.Active().ApplyObjectFrame(&object);
    Draw(&lights, &object);
    // The lit point is now at (1, 1, 1), 4 units from the camera. Its pixel is that of (0.75,
    // 0.75, 0) at 3 units, since 1 / 4 = 0.75 / 3.
    EXPECT_GT(Brightness(CVector(0.75f, 0.75f, 0.0f)), kStoredLevel + kLitMargin);
}

TEST_F(LightPassTest, WithoutAUsableRenderTargetTheStoredLightmapIsDrawn)
{
    AddLight(kSpot, 2.0f);
    g_textureTable.lightmapTarget.usable = 0;
    Draw(&lights);
    // The table is global, so the flag is put back before anything is checked.
    g_textureTable.lightmapTarget.usable = 1;
    EXPECT_NEAR(Brightness(kSpot), kStoredLevel, kUnlitTolerance);
}

TEST_F(LightPassTest, StoredLightmapStaysUnchanged)
{
    AddLight(kSpot, 2.0f);
    Draw(&lights);
    // Without a visible light in the first draw, the unchanged lightmap below would prove nothing.
    ASSERT_GT(Brightness(kSpot), kStoredLevel + kLitMargin);
    gl.Active().Clear(0);
    Draw(nullptr);
    EXPECT_NEAR(Brightness(kSpot), kStoredLevel, kUnlitTolerance);
}

TEST_F(LightPassTest, ColouredLightsMatchTheirReference)
{
    // The spots reach about 2.48 and 1.79 units from their centres, which are 2.2 and 1.5 apart in
    // x and y, so they overlap and the sum of both colours is compared as well.
    AddLight(CVector(1.0f, 1.0f, -0.3f), 2.5f).color = CColor(255, 160, 40);
    CLight& blue = AddLight(CVector(-1.2f, -0.5f, -0.9f), 2.0f);
    blue.color = CColor(60, 120, 255);
    blue.intensity = 0.8f;
    Draw(&lights);
    EXPECT_TRUE(CReferenceImage::MatchesReference("lit_wall", kSize, kSize));
}

// The stored lightmap goes into its tile as an upload of its pixels or, without them, as
// a quad drawn from its texture: the same texels either way, whatever blending the caller
// left on and whatever the tile held before.
TEST_F(LightPassTest, ATileFromThePixelsEqualsATileDrawnFromTheTexture)
{
    // Texels that differ from their neighbours.
    wall.polygon.AddLightmapSpot(0.3f, 0.6f, 1.0f, CColor(0, 200, 0), lightmaps);
    AddLight(CVector(1.0f, 1.0f, -0.3f), 2.5f).color = CColor(255, 160, 40);
    AddLight(CVector(-1.2f, -0.5f, -0.9f), 2.0f).color = CColor(60, 120, 255);
    Draw(&lights);
    const std::vector<uint8_t> uploaded = gl.ReadRgba();
    // From here on the renderer has only the texture to take the stored lightmap from.
    lightmap.FreePixels();
    // The tile drawn anew over what it holds, the wall added onto black.
    gl.Renderer().lightTargets.Reset();
    gl.Active().Clear(0);
    gl.SetCamera(camera);
    // Adding onto black gives the same screen picture as overwriting, but if this mode leaked into
    // the tile's quad, the old texels would be added in and the pictures would differ.
    gl.Active().SetBlendMode(kBlendAdd);
    const long passes = gl.Renderer().GetLightPassCount();
    Draw(&lights);
    // Shows that the tile was really drawn again and not kept; two lights on one polygon count as
    // one pass.
    EXPECT_EQ(gl.Renderer().GetLightPassCount(), passes + 1);
    EXPECT_TRUE(gl.ReadRgba() == uploaded);
    gl.Active().SetBlendMode(kBlendAlpha);
}

struct GlSnapshot {
    GLfloat modelView[16];
    GLfloat projection[16];
    GLint modelViewDepth, projectionDepth, attribDepth, matrixMode, viewport[4], framebuffer;
    GLdouble clipEquation[4];
    GLboolean clipPlane, stencilTest, cullFace, depthTest, polygonOffset, depthWrites;
    GLint stencilFunction, stencilRef;

    // Reads the current context. The matrix queries see only the top of each stack, so the depths
    // are recorded too, to catch an unbalanced push or pop.
    static GlSnapshot Take()
    {
        GlSnapshot s;
        glGetFloatv(GL_MODELVIEW_MATRIX, s.modelView);
        glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelViewDepth);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &s.attribDepth);
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &s.framebuffer);
        // GL returns the plane in eye coordinates, so it stays equal only if it is kept or
        // restored exactly, not set again under another modelview matrix.
        glGetClipPlane(GL_CLIP_PLANE0, s.clipEquation);
        s.clipPlane = glIsEnabled(GL_CLIP_PLANE0);
        s.stencilTest = glIsEnabled(GL_STENCIL_TEST);
        s.cullFace = glIsEnabled(GL_CULL_FACE);
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        s.polygonOffset = glIsEnabled(GL_POLYGON_OFFSET_FILL);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthWrites);
        glGetIntegerv(GL_STENCIL_FUNC, &s.stencilFunction);
        glGetIntegerv(GL_STENCIL_REF, &s.stencilRef);
        return s;
    }
};

TEST_F(LightPassTest, LeavesMatricesViewportClipPlaneAndStatesAsBefore)
{
    AddLight(kSpot, 2.0f);
    AddLight(CVector(-1.0f, 0.0f, -0.2f), 1.5f);
    const CVector clipNormal(0.0f, 0.0f, -1.0f);
    const CVector clipPoint(0.0f, 0.0f, 1.0f);
    // The states set from here to the clip plane differ from a plain frame's, so a draw that
    // merely reset them to defaults would be noticed.
    gl.Active().EnableStencil(true);
    gl.Active().StencilWrite(3);
    gl.Active().SetBlendMode(kBlendAdd);
    gl.Active().PushMatrix();
    gl.Active().Translate(0.0f, 0.0f, 0.5f);
    gl.Active().SetClipPlane(&clipNormal, &clipPoint);
    const GlSnapshot before = GlSnapshot::Take();
    Draw(&lights);
    const GlSnapshot after = GlSnapshot::Take();
    ASSERT_GT(Brightness(kSpot), kStoredLevel + kLitMargin);
    for (int i = 0; i < 16; ++i) {
        // Exact comparison: the matrices must come back bit for bit, which undoing a transform by
        // its inverse would not guarantee.
        EXPECT_EQ(after.modelView[i], before.modelView[i]);
        EXPECT_EQ(after.projection[i], before.projection[i]);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(after.viewport[i], before.viewport[i]);
        EXPECT_DOUBLE_EQ(after.clipEquation[i], before.clipEquation[i]);
    }
    EXPECT_EQ(after.modelViewDepth, before.modelViewDepth);
    EXPECT_EQ(after.projectionDepth, before.projectionDepth);
    EXPECT_EQ(after.attribDepth, before.attribDepth);
    EXPECT_EQ(after.matrixMode, GL_MODELVIEW);
    EXPECT_EQ(after.framebuffer, 0);
    EXPECT_TRUE(after.clipPlane);
    EXPECT_EQ(after.stencilTest, before.stencilTest);
    EXPECT_EQ(after.stencilFunction, before.stencilFunction);
    EXPECT_EQ(after.stencilRef, before.stencilRef);
    EXPECT_EQ(after.cullFace, before.cullFace);
    EXPECT_EQ(after.depthTest, before.depthTest);
    EXPECT_FALSE(after.polygonOffset);
    EXPECT_TRUE(after.depthWrites);
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    // Blending is not handed back: the caller set kBlendAdd, yet plain alpha blending is in force
    // after a lit draw, so a caller must set its mode again.
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(gl.Renderer().renderingToTarget);
    // The render target's texture matrix is reset after the polygon.
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
        // Unit 0 comes last, so it is the active unit again when the loop ends.
        glActiveTexture(unit);
        GLfloat texture[16];
        glGetFloatv(GL_TEXTURE_MATRIX, texture);
        // Elements 0, 5, 10 and 15 are the diagonal of the 4 x 4 matrix, so this expects the
        // identity.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(texture[i], i % 5 == 0 ? 1.0f : 0.0f) << unit - GL_TEXTURE0 << " " << i;
    }
    // Matches the PushMatrix before the first snapshot; both snapshots are taken inside the pair,
    // so their depths compare.
    gl.Active().PopMatrix();
}

}  // namespace
