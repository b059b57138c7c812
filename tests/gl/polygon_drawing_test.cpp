/*
 * Draws small shapes through the active renderer and judges them by pixels read back, or by a
 * stored reference image for the cube. The fixture keeps one white square before a fixed camera; a
 * test alters its colours, flags, texture or lightmap, calls Draw and looks at the centre pixel,
 * which the square covers. Drawing adds to what the view holds, so a test that draws more than
 * once clears in between. Some tests also query the GL state left behind, to see that texturing is
 * off and unit 0 is active.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>

#include "GlTestContext.h"
#include "ReferenceImage.h"
#include "SolidTexture.h"
#include "TestPolygon.h"
#include "app/DemoModels.h"
#include "math/ObjectFrame.h"
#include "geometry/Mesh.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

constexpr int kSize = 64;
constexpr int kCentre = kSize / 2;
// Levels a channel may be off: a product of several colours in eight bits may be rounded at each
// stage.
constexpr int kColourTolerance = 3;

void MakeSolidLightmap(CTexture& lightmap, CColor colour)
{
    lightmap.dynamic = 1;
    lightmap.AllocateDynamic(8, 8, 1.0f);
    lightmap.Fill(colour);
}

// The square (-1..1, -1..1) at z = 0 facing a camera at (0, 0, -2), which sees the plane
// from -2 to 2 across the 64-pixel view: the square covers pixels 16 to 47.
class PolygonDrawingTest : public ::testing::Test {
protected:
    CGlTestContext gl{kSize, kSize};
    CObjectFrame camera = IdentityFrameAt(CVector(0.0f, 0.0f, -2.0f));
    CTestPolygon square{{CVector(1, 1, 0), CVector(-1, 1, 0), CVector(-1, -1, 0), CVector(1, -1, 0)},
                        {{0, 1}, {1, 1}, {1, 0}, {0, 0}}};

    void SetUp() override
    {
        // The lightmap is stretched over the square just as the texture is, so both cover the
        // centre pixel.
        for (int i = 0; i < 4; ++i)
            square.polygon.SetLightmapCoord(i, square.polygon.texCoords[i].u, square.polygon.texCoords[i].v);
        gl.Active().Clear(0);
        gl.SetCamera(camera);
    }

    void SetVertexColour(CColor colour)
    {
        for (CVertex& vertex : square.vertices)
            vertex.color = colour;
    }

    // With the default arguments the square is drawn untinted and opaque, without lightmaps, in
    // the ordinary pass. The view is not cleared here.
    void Draw(const CColor* tint = nullptr, int alpha = 255, CTexture** lightmaps = nullptr, bool ordinaryPass = true,
              CTexture* lightmapOverride = nullptr)
    {
        gl.Active().DrawPolygons(&square.polygon, 1, square.Vertices(), tint, alpha, lightmaps, nullptr,
                                   ordinaryPass, nullptr, lightmapOverride, nullptr);
    }

    CGlTestContext::Pixel Centre() const { return gl.ReadPixel(kCentre, kCentre); }
};

void ExpectColourNear(const CGlTestContext::Pixel& p, CColor expected, const char* what)
{
    EXPECT_NEAR(p.r, expected.r, kColourTolerance) << what;
    EXPECT_NEAR(p.g, expected.g, kColourTolerance) << what;
    EXPECT_NEAR(p.b, expected.b, kColourTolerance) << what;
}

TEST_F(PolygonDrawingTest, FinalAlphaCombinesPolygonAlphaAndTheArgumentsLowByte)
{
    // The argument is cut to its low byte and multiplied with the polygon's alpha as fractions of
    // 255: 128 and 64 give 128 * 64 / 255 = 32. 0x1FF and -1 both have the low byte 255 and leave
    // the polygon's alpha as it is, while 0x100 has 0 and gives 0.
    const struct {
        int argument;
        uint8_t polygonAlpha;
        uint8_t expected;
    } cases[] = {{255, 64, 64}, {128, 255, 128}, {128, 64, 32}, {0x1FF, 64, 64}, {-1, 200, 200}, {0x100, 255, 0}};
    // Without blending the framebuffer takes the drawn alpha itself, so it can be read back and
    // compared exactly.
    gl.Active().SetBlendMode(kBlendNone);
    for (const auto& c : cases) {
        gl.Active().Clear(0);
        square.polygon.alpha = c.polygonAlpha;
        Draw(nullptr, c.argument);
        EXPECT_EQ(Centre().a, c.expected) << c.argument << " " << int(c.polygonAlpha);
    }
}

TEST_F(PolygonDrawingTest, TranslucentPolygonBlendsOverTheBackground)
{
    square.polygon.alpha = 64;
    Draw(nullptr, 128);
    ExpectColourNear(Centre(), CColor(32, 32, 32), "alpha 32 white over black");
}

TEST_F(PolygonDrawingTest, WhiteTintDrawsExactlyAsNoTint)
{
    // Different corners give the square a gradient, so the comparison covers interpolated colours
    // and not just a flat one.
    const CColor corners[4] = {CColor(255, 0, 0), CColor(0, 255, 0), CColor(0, 0, 255), CColor(90, 180, 30)};
    for (int i = 0; i < 4; ++i)
        square.vertices[i].color = corners[i];
    Draw();
    const std::vector<uint8_t> untinted = gl.ReadRgba();
    gl.Active().Clear(0);
    const CColor white(255, 255, 255);
    Draw(&white);
    EXPECT_EQ(gl.ReadRgba(), untinted);
}

TEST_F(PolygonDrawingTest, TintModulatesVertexAndPolygonColours)
{
    const CColor tint(255, 128, 0);
    for (bool hasColor : {false, true}) {
        gl.Active().Clear(0);
        square.polygon.hasColor = hasColor;
        square.polygon.color = CColor(100, 200, 250);
        SetVertexColour(CColor(200, 50, 10));
        Draw(&tint);
        // A polygon with a colour of its own ignores the vertex colours. The tint then scales each
        // channel: green is 200 * 128 / 255 = 100 for the polygon colour and 50 * 128 / 255 = 25
        // for the vertices, and blue times 0 is 0.
        const CColor expected = hasColor ? CColor(100, 100, 0) : CColor(200, 25, 0);
        ExpectColourNear(Centre(), expected, hasColor ? "polygon colour" : "vertex colour");
    }
}

TEST_F(PolygonDrawingTest, OrdinaryPassSkipsDisabledAndPortalSurfacePolygons)
{
    // In the ordinary pass a polygon must be enabled and no portal surface; outside it both flags
    // are ignored, so even a disabled portal surface is drawn.
    const struct {
        bool enabled;
        bool portalSurface;
        bool ordinaryPass;
        bool drawn;
    } cases[] = {
        {true, false, true, true},   {false, false, true, false}, {true, true, true, false},
        {false, false, false, true}, {true, true, false, true},   {false, true, false, true},
    };
    for (const auto& c : cases) {
        gl.Active().Clear(0);
        square.polygon.enabled = c.enabled;
        square.polygon.portalSurface = c.portalSurface;
        Draw(nullptr, 255, nullptr, c.ordinaryPass);
        EXPECT_EQ(Centre().r == 255, c.drawn) << c.enabled << c.portalSurface << c.ordinaryPass;
    }
}

TEST_F(PolygonDrawingTest, MissingTextureFileDrawsTheColoursOnly)
{
    CTexture missing;
    missing.Define("missing", "no_such_texture_file.bmp", 1, 1, 1);
    square.polygon.texture = &missing;
    SetVertexColour(CColor(10, 220, 130));
    Draw();
    ExpectColourNear(Centre(), CColor(10, 220, 130), "vertex colour");
    EXPECT_FALSE(missing.usable);
}

struct LayerCase {
    const char* name;
    bool texture;
    int lightmapIndex;  // into a one-entry lightmap array
    CColor expected;
};

class TextureLayerTest : public PolygonDrawingTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(TextureLayerTest, ColourIsTheProductOfTheLayers)
{
    const LayerCase& c = GetParam();
    CTexture texture;
    MakeSolidTexture(texture, 1, CColor(200, 100, 50), 255);
    CTexture lightmap;
    MakeSolidLightmap(lightmap, CColor(128, 255, 64));
    // With a single entry, index 0 is the one valid index; a negative one, be it -1 or -1000000,
    // must mean no lightmap.
    CTexture* lightmaps[1] = {&lightmap};
    square.polygon.texture = c.texture ? &texture : nullptr;
    square.polygon.lightmapIndex = c.lightmapIndex;
    SetVertexColour(CColor(255, 128, 255));
    Draw(nullptr, 255, lightmaps);
    ExpectColourNear(Centre(), c.expected, c.name);

    // The fixed-function renderer's texture units are left off.
    if (gl.Kind() != ERendererKind::kFixed)
        return;
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    // glIsEnabled answers for the active unit, so each unit is selected in turn; unit 0 comes last
    // and is thus active again at the end.
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
        glActiveTexture(unit);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << unit - GL_TEXTURE0;
    }
}

// For the texture with the lightmap: red is 200 * 128 / 255 = 100, green 100 * 128 / 255 = 50 (the
// 128 from the vertices), blue 50 * 64 / 255 = 12.5, taken as 13.
INSTANTIATE_TEST_SUITE_P(Layers, TextureLayerTest,
                         ::testing::Values(LayerCase{"colours", false, -1, CColor(255, 128, 255)},
                                           LayerCase{"texture", true, -1, CColor(200, 50, 50)},
                                           LayerCase{"lightmap", false, 0, CColor(128, 128, 64)},
                                           LayerCase{"textureAndLightmap", true, 0, CColor(100, 50, 13)},
                                           LayerCase{"otherNegativeIndex", true, -1000000, CColor(200, 50, 50)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolygonDrawingTest, WithoutMultitextureOnlyUnitZeroIsUsed)
{
    // With these entry points null the renderer has one texture unit to draw with. The texture
    // takes it and the lightmap is left out; a polygon without a texture has its lightmap on unit
    // 0 instead.
    gl.Renderer().glActiveTextureARB = nullptr;
    gl.Renderer().glMultiTexCoord2f = nullptr;
    CTexture texture;
    MakeSolidTexture(texture, 1, CColor(200, 100, 50), 255);
    CTexture lightmap;
    MakeSolidLightmap(lightmap, CColor(128, 255, 64));
    CTexture* lightmaps[1] = {&lightmap};
    square.polygon.texture = &texture;
    square.polygon.lightmapIndex = 0;
    Draw(nullptr, 255, lightmaps);
    ExpectColourNear(Centre(), CColor(200, 100, 50), "texture alone");
    square.polygon.texture = nullptr;
    gl.Active().Clear(0);
    Draw(nullptr, 255, lightmaps);
    ExpectColourNear(Centre(), CColor(128, 255, 64), "lightmap alone");
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(PolygonDrawingTest, LightmapOverrideReplacesTheStoredLightmap)
{
    CTexture stored;
    MakeSolidLightmap(stored, CColor(255, 0, 0));
    CTexture override;
    MakeSolidLightmap(override, CColor(0, 0, 255));
    override.UploadDynamic();
    CTexture* lightmaps[1] = {&stored};
    // The index still names a valid stored lightmap, a red one, so a blue pixel can come from the
    // override alone.
    square.polygon.lightmapIndex = 0;
    Draw(nullptr, 255, lightmaps, true, &override);
    ExpectColourNear(Centre(), CColor(0, 0, 255), "override");
}

TEST_F(PolygonDrawingTest, CornerCountChoosesPointsLinesOrFaces)
{
    // Pixel centres: world 1/32 is half a pixel from the view's centre lines.
    constexpr float kHalf = 1.0f / 32.0f;
    // World x grows to the left of the view, so a point meant for pixel 32, right of the middle,
    // has a negative x.
    const CVector a(-kHalf, kHalf, 0);
    const struct {
        int corners;
        CVector positions[4];
        int probeX, probeY;  // drawn
        int emptyX, emptyY;  // not drawn
    } cases[] = {
        {1, {a}, kCentre, kCentre, kCentre + 4, kCentre},
        {2, {CVector(1, kHalf, 0), CVector(-1, kHalf, 0)}, kCentre + 8, kCentre, kCentre + 8, kCentre + 4},
        {3, {CVector(1, 1, 0), CVector(-1, 1, 0), CVector(-1, -1, 0)}, kCentre + 8, kCentre + 10, kCentre - 10,
         kCentre - 10},
        {4, {CVector(1, 1, 0), CVector(-1, 1, 0), CVector(-1, -1, 0), CVector(1, -1, 0)}, kCentre + 10,
         kCentre - 10, kCentre + 20, kCentre},
    };
    // The triangle fills the upper right half of the square on the screen: pixel (40, 42) is
    // inside it and (22, 22), which the full square would cover, is not. For the full square the
    // empty pixel is in column 52, past its last column 47.
    for (const auto& c : cases) {
        gl.Active().Clear(0);
        CTestPolygon shape(std::vector<CVector>(c.positions, c.positions + c.corners));
        gl.Active().DrawPolygons(&shape.polygon, 1, shape.Vertices(), nullptr, 255, nullptr, nullptr, true, nullptr,
                                   nullptr, nullptr);
        EXPECT_EQ(gl.ReadPixel(c.probeX, c.probeY).g, 255) << c.corners;
        EXPECT_EQ(gl.ReadPixel(c.emptyX, c.emptyY).g, 0) << c.corners;
    }
}

TEST_F(PolygonDrawingTest, TexturedQuadLeavesTexturingOffOnUnitZero)
{
    CTexture texture;
    MakeSolidTexture(texture, 1, CColor(40, 80, 160), 255);
    gl.Active().DrawQuad(CColor(255, 255, 255), 255, &texture);
    ExpectColourNear(Centre(), CColor(40, 80, 160), "textured quad");
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Starts at -1 so that a query that stores nothing cannot pass for the expected 0.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(PolygonDrawingTest, NullMeshDrawsNothing)
{
    gl.Active().DrawMesh(nullptr, nullptr, 255);
    EXPECT_EQ(Centre().r + Centre().g + Centre().b, 0);
}

TEST(PolygonDrawingReferenceTest, TexturedCubeMatchesItsReference)
{
    CGlTestContext gl(128, 128);
    CMesh cube;
    BuildCubeModel(cube);
    CObjectFrame camera = IdentityFrameAt(CVector(0.0f, 0.0f, -5.0f));
    gl.Active().Clear(0x402010);
    gl.SetCamera(camera, 60.0f);
    CObjectFrame object = IdentityFrameAt(CVector(0.0f, 0.0f, 0.0f));
    object.Rotate(30.0f, CVector(1.0f, 1.0f, 0.0f));
    // The object's frame goes on top of the camera's, so the camera is set first.
    gl.Active().ApplyObjectFrame(&object);
    gl.Active().DrawMesh(&cube, nullptr, 255);
    EXPECT_TRUE(CReferenceImage::MatchesReference("textured_cube", gl.Width(), gl.Height()));
}

}  // namespace
