/*
 * Draws host polygons with decals in a GL context and reads pixels and GL state back. AddDecal
 * fills a set, the fixture supplies a wall that selects the set by index, and each test aims with
 * Look before it draws, since Look also clears the image. The cases cover own decals over the
 * host, mirrored copies, the order within a set, passes that leave out the host or its decals, and
 * lighting.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "GlTestContext.h"
#include "TestPolygon.h"
#include "math/ObjectFrame.h"
#include "decal/DecalSet.h"
#include "geometry/LightList.h"
#include "texture/Texture.h"

namespace {

constexpr int kSize = 64;
const CColor kHostColour(100, 100, 100);
const CColor kDecalColour(255, 0, 0);
const CColor kClearColour(0, 0, 0);

// Appends a square decal of the given corners (corner k uses vertex k) in one colour.
void AddDecal(CDecalSet& set, const CVector (&corners)[4], bool isCopy, CColor colour = kDecalColour)
{
    CDecal& decal = *set.NewDecal(true);
    decal.vertices = new CVertex[4];
    decal.vertexCount = 4;
    decal.isCopy = isCopy;
    decal.polygon.Allocate(4, nullptr);
    for (int i = 0; i < 4; ++i) {
        decal.vertices[i].position = corners[i];
        decal.polygon.SetCornerVertex(i, i);
    }
    decal.polygon.hasColor = 1;
    decal.polygon.color = colour;
    // Computed last, because the plane needs both the positions and the corner indices set above.
    decal.polygon.ComputePlane(decal.vertices);
}

// A 2 x 2 wall at z = 0 facing -z with a decal set; the decal sits in its upper-left
// quarter as seen from a camera at (0, 0, -2).
class DecalPassTest : public ::testing::Test {
protected:
    // Declared first, so the context exists before the other members are built and outlives them.
    CGlTestContext gl{kSize, kSize};
    CTestPolygon host{{CVector(1, 1, 0), CVector(-1, 1, 0), CVector(-1, -1, 0), CVector(1, -1, 0)}};
    // An array because DrawPolygons takes the sets as one; decalSetIndex, set to 0 in SetUp, picks
    // the element.
    CDecalSet sets[1];
    // Left empty: only its address is used, to make the host's decalPartner non-null.
    CPolygon partner;
    // Front-facing from -z, like the host.
    const CVector decalCorners[4] = {CVector(0.9f, 0.9f, 0), CVector(0.1f, 0.9f, 0), CVector(0.1f, 0.1f, 0),
                                     CVector(0.9f, 0.1f, 0)};
    // The same square wound the other way: a mirrored copy.
    const CVector copyCorners[4] = {CVector(0.9f, 0.1f, 0), CVector(0.1f, 0.1f, 0), CVector(0.1f, 0.9f, 0),
                                    CVector(0.9f, 0.9f, 0)};

    void SetUp() override
    {
        host.polygon.hasColor = 1;
        host.polygon.color = kHostColour;
        host.polygon.decalSetIndex = 0;
    }

    void Look(const CObjectFrame& camera)
    {
        gl.Active().Clear(0);
        gl.SetCamera(camera);
    }

    void Draw(bool ordinaryPass = true)
    {
        gl.Active().DrawPolygons(&host.polygon, 1, host.Vertices(), nullptr, 255, nullptr, sets, ordinaryPass,
                                   nullptr, nullptr, nullptr);
    }

    // Pixel inside the decal's square and one on the host outside it, from the front.
    CGlTestContext::Pixel OnDecal() const { return gl.ReadPixel(kSize / 2 - 8, kSize / 2 + 8); }
    // +x appears on the left of this view and y counts from the bottom, so the decal is read at
    // (24, 40) and the bare host at (40, 24).
    CGlTestContext::Pixel OffDecal() const { return gl.ReadPixel(kSize / 2 + 8, kSize / 2 - 8); }
};

bool Is(const CGlTestContext::Pixel& p, const CColor& c) { return p.r == c.r && p.g == c.g && p.b == c.b; }

// The decal lies in the host's own plane, so a negative polygon offset pulls it towards the viewer
// in depth. The depth mask and the enable flag must be back afterwards, or later polygons would
// inherit the decals' state.
TEST_F(DecalPassTest, OwnDecalsAreDrawnOverTheHostAndStatesAreRestored)
{
    AddDecal(sets[0], decalCorners, false);
    Look(IdentityFrameAt(CVector(0.0f, 0.0f, -2.0f)));
    Draw();
    EXPECT_TRUE(Is(OnDecal(), kDecalColour));
    EXPECT_TRUE(Is(OffDecal(), kHostColour));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    // The offset stays as the decals were drawn with it.
    GLfloat factor = 0.0f;
    GLfloat units = 0.0f;
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    EXPECT_EQ(factor, -1.0f);
    EXPECT_EQ(units, -2.0f);
}

// One host state with the colours expected beside and on the decal; kClearColour means that
// nothing was drawn there.
struct HostCase {
    const char* name;
    bool enabled;
    bool portalSurface;
    bool ordinaryPass;
    CColor hostPixel;
    CColor decalPixel;
};

class DecalHostTest : public DecalPassTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(DecalHostTest, HostStateDecidesWhatIsDrawn)
{
    const HostCase& c = GetParam();
    AddDecal(sets[0], decalCorners, false);
    host.polygon.enabled = c.enabled;
    host.polygon.portalSurface = c.portalSurface;
    Look(IdentityFrameAt(CVector(0.0f, 0.0f, -2.0f)));
    Draw(c.ordinaryPass);
    EXPECT_TRUE(Is(OffDecal(), c.hostPixel));
    EXPECT_TRUE(Is(OnDecal(), c.decalPixel));
}

// In the ordinary pass a disabled host takes its decals away with it, while a portal surface is
// skipped but still gets its decals. With ordinaryPass false both flags are ignored: the host is
// drawn and its decals are not.
INSTANTIATE_TEST_SUITE_P(
    Hosts, DecalHostTest,
    ::testing::Values(HostCase{"ordinary", true, false, true, kHostColour, kDecalColour},
                      HostCase{"disabled", false, false, true, kClearColour, kClearColour},
                      HostCase{"portalSurface", true, true, true, kClearColour, kDecalColour},
                      HostCase{"portalSurfaceDrawnDirectly", true, true, false, kHostColour, kHostColour},
                      HostCase{"disabledDrawnDirectly", false, false, false, kHostColour, kHostColour}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecalPassTest, DecalsAreNotDrawnWhenTheCameraIsBehindTheHost)
{
    AddDecal(sets[0], decalCorners, false);
    CObjectFrame behind = IdentityFrameAt(CVector(0.0f, 0.0f, 2.0f));
    behind.Rotate(180.0f, CVector(0.0f, 1.0f, 0.0f));
    Look(behind);
    // With culling on, the host would vanish from behind and its colour could not be found. With
    // it off, culling cannot be the reason for the missing decal either; the camera's side is.
    gl.Active().EnableCulling(false);
    Draw();
    // Seen from behind the decal's quarter is on the other side of the view.
    EXPECT_TRUE(Is(gl.ReadPixel(kSize / 2 + 8, kSize / 2 + 8), kHostColour));
    EXPECT_TRUE(Is(gl.ReadPixel(kSize / 2 - 8, kSize / 2 + 8), kHostColour));
}

// A copy is wound against the host, so it is front-facing only while the clockwise setting is
// flipped. The loop shows that copies need a non-null decalPartner.
TEST_F(DecalPassTest, CopiesAreDrawnMirroredBeforeTheHostOnlyWithAPartner)
{
    AddDecal(sets[0], copyCorners, true);
    host.polygon.alpha = 0;  // the host hides nothing drawn before it
    for (bool withPartner : {false, true}) {
        host.polygon.decalPartner = withPartner ? &partner : nullptr;
        Look(IdentityFrameAt(CVector(0.0f, 0.0f, -2.0f)));
        Draw();
        EXPECT_EQ(Is(OnDecal(), kDecalColour), withPartner);
        // The wrapper's value and GL's own are checked separately; a flip left in either could
        // make later draws cull the wrong side.
        EXPECT_TRUE(gl.Active().IsFrontFaceClockwise());
        GLint frontFace = 0;
        glGetIntegerv(GL_FRONT_FACE, &frontFace);
        EXPECT_EQ(frontFace, GL_CW);
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_TRUE(depthWrites);
    }
}

// Two decals on the same square, drawn without depth writes: the one drawn last shows.
struct DecalOrderCase {
    const char* name;
    bool firstIsCopy;
    bool secondIsCopy;
    CColor shown;
};

class DecalOrderTest : public DecalPassTest, public ::testing::WithParamInterface<DecalOrderCase> {};

TEST_P(DecalOrderTest, CopiesRunLastToFirstAndOwnDecalsFirstToLast)
{
    const DecalOrderCase& c = GetParam();
    const CColor first(255, 0, 0);
    const CColor second(0, 255, 0);
    // Copies are wound the other way; without culling both windings draw.
    AddDecal(sets[0], c.firstIsCopy ? copyCorners : decalCorners, c.firstIsCopy, first);
    AddDecal(sets[0], c.secondIsCopy ? copyCorners : decalCorners, c.secondIsCopy, second);
    host.polygon.decalPartner = &partner;
    host.polygon.alpha = 0;  // the host hides nothing drawn before it
    Look(IdentityFrameAt(CVector(0.0f, 0.0f, -2.0f)));
    gl.Active().EnableCulling(false);
    Draw();
    EXPECT_TRUE(Is(OnDecal(), c.shown));
}

// Two decals of one kind expose the direction: own decals leave the second (green) on top, copies
// the first (red). In the mixed cases the own decal wins whatever its place in the list, because
// copies are drawn before the host and own decals after it.
INSTANTIATE_TEST_SUITE_P(
    Orders, DecalOrderTest,
    ::testing::Values(DecalOrderCase{"ownDecals", false, false, CColor(0, 255, 0)},
                      DecalOrderCase{"copies", true, true, CColor(255, 0, 0)},
                      DecalOrderCase{"ownAfterCopy", false, true, CColor(255, 0, 0)},
                      DecalOrderCase{"copyBeforeOwn", true, false, CColor(0, 255, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecalPassTest, DecalsTakeTheHostsLightmapAndItsLights)
{
    // Red 255 scaled by a lightmap grey of 128 gives about 128; the tolerance takes up rounding.
    constexpr uint8_t kStored = 128;
    constexpr int kTolerance = 3;
    CTexture lightmap;
    CTexture* lightmaps[1] = {&lightmap};
    host.polygon.lightmapIndex = 0;
    host.polygon.BuildLightmap(host.Vertices(), lightmaps, 16.0f);
    host.polygon.FillLightmap(CColor(kStored, kStored, kStored), lightmaps);
    AddDecal(sets[0], decalCorners, false);
    CPolygon& decal = sets[0].head.next->polygon;
    decal.lightmapIndex = 0;
    // Taking the coordinates from the host's mapping makes the decal sample the same texels as the
    // wall beneath it.
    for (int i = 0; i < 4; ++i) {
        float u = 0.0f;
        float v = 0.0f;
        host.polygon.GetLightmapCoords(decalCorners[i], u, v);
        decal.SetLightmapCoord(i, u, v);
    }
    CLightList lights;
    CLight& light = *lights.AddLight(true);
    // Just in front of the wall on the camera's side, over the decal's centre.
    light.position = CVector(0.5f, 0.5f, -0.1f);
    light.radius = 1.0f;
    light.color = CColor(255, 255, 255);
    light.intensity = 1.0f;
    light.enabled = 1;
    light.type = 1;
    const CObjectFrame camera = IdentityFrameAt(CVector(0.0f, 0.0f, -2.0f));
    // The unlit turn gives the base level; with the light, red must exceed 168. Green and blue
    // stay 0 even under the white light, because the decal's red colour scales them away.
    for (bool lit : {false, true}) {
        Look(camera);
        gl.Active().DrawPolygons(&host.polygon, 1, host.Vertices(), nullptr, 255, lightmaps, sets, true,
                                   lit ? &lights : nullptr, nullptr, nullptr);
        int x = 0;
        int y = 0;
        ASSERT_TRUE(gl.WorldToPixel(camera, CVector(0.5f, 0.5f, 0.0f), x, y));
        const CGlTestContext::Pixel p = gl.ReadPixel(x, y);
        if (lit)
            EXPECT_GT(p.r, kStored + 40);
        else
            EXPECT_NEAR(p.r, kStored, kTolerance);
        EXPECT_EQ(p.g, 0);
        EXPECT_EQ(p.b, 0);
    }
}

}  // namespace
