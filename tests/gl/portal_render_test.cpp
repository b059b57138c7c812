/*
 * Draws small portal maps into a 160 x 120 GL context and judges the result by pixels read back
 * and by the GL state left behind. A test builds a map, paints or places what it wants to
 * recognise, sets up the frustum and calls Draw, which takes the camera and the frustum
 * separately. Visibility can therefore be turned away while the projection stays the same. The
 * fixture holds the context, the map and the meshes the map points to.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>

#include "GlTestContext.h"
#include "TestPortalMaps.h"
#include "geometry/Mesh.h"
#include "geometry/Polygon.h"
#include "portal/BuiltInMaps.h"
#include "portal/Frustum.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
// Allowed deviation per channel out of 255: an expected 255 passes from 243 up, an expected 0 up
// to 12.
constexpr int kChannelTolerance = 12;

// axis1 is fixed to world up, so axis0 and axis2 must be horizontal unit vectors with axis0 =
// axis1 x axis2. Looking along +x, for example, (0, 1, 0) x (1, 0, 0) gives axis0 = (0, 0, -1).
CObjectFrame Camera(const CVector& position, const CVector& axis0, const CVector& axis2)
{
    CObjectFrame camera;
    camera.axis0 = axis0;
    camera.axis1 = CVector(0, 1, 0);
    camera.axis2 = axis2;
    camera.position = position;
    return camera;
}

void ExpectColor(const CGlTestContext::Pixel& pixel, int r, int g, int b)
{
    EXPECT_NEAR(pixel.r, r, kChannelTolerance);
    EXPECT_NEAR(pixel.g, g, kChannelTolerance);
    EXPECT_NEAR(pixel.b, b, kChannelTolerance);
}

// Overwrites the colour of every polygon, so that a pixel's colour tells which sector it came
// from.
void ColorSector(CSector& sector, CColor color)
{
    for (int i = 0; i < sector.polygonCount; ++i)
        sector.GetPolygon(i)->color = color;
}

class PortalRenderTest : public ::testing::Test {
protected:
    // Declared first, so the context exists before the map and meshes are constructed and is
    // destroyed after them.
    CGlTestContext m_gl{kWidth, kHeight};
    CPortalMap m_map;
    CMesh m_cube;
    CMesh m_nothing;  // the avatar, kept out of the pictures
    CFrustum m_frustum;

    void SetUp() override
    {
        m_cube.BuildCube();
        m_cube.ComputePlanes();
        m_map.avatar.mesh = &m_nothing;
        m_map.prop.mesh = &m_cube;
    }

    // One frame as the demo draws it: camera in the matrix, black clear, the map.
    void Draw(const CObjectFrame& camera, const CFrustum& frustum, uint32_t clear = 0)
    {
        // Render gets no camera argument; the eye's pose is handed over in the avatar's frame and
        // in the renderer's matrix, and both must agree.
        m_map.avatar.frame = camera;
        m_gl.SetCamera(camera);
        m_gl.Renderer().Clear(clear);
        m_gl.Renderer().BeginScene();
        m_map.Render(&m_gl.Renderer(), frustum, -1, true);
        m_gl.Renderer().EndScene();
    }

    // Upright and unscaled. Tests that don't want the prop in the picture put it far outside the
    // rooms.
    void PlaceProp(const CVector& position)
    {
        m_map.prop.frame = Camera(position, CVector(1, 0, 0), CVector(0, 0, 1));
        m_map.prop.scale = CVector(1, 1, 1);
    }

    // The expected values are the renderer's, not GL's defaults, which are GL_CCW, GL_LESS and
    // culling off. A reflection reverses the winding, so a front face other than GL_CW would mean
    // a mirror pass was not undone.
    void ExpectStatesRestored()
    {
        EXPECT_EQ(m_map.mirrorDepth, 0u);
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        GLint frontFace = 0;
        glGetIntegerv(GL_FRONT_FACE, &frontFace);
        EXPECT_EQ(frontFace, GL_CW);
        GLint depthFunc = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        EXPECT_EQ(depthFunc, GL_LEQUAL);
        GLboolean depthWrite = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
        EXPECT_TRUE(depthWrite);
        GLboolean colorWrite[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, colorWrite);
        EXPECT_TRUE(colorWrite[0] && colorWrite[1] && colorWrite[2] && colorWrite[3]);
    }
};

// With frustumTowardsPortal false only the culling volume turns round; the camera still faces the
// opening. The centre then shows the black clear colour instead of the green far sector.
struct CullCase {
    const char* name;
    bool frustumTowardsPortal;
    int centreR, centreG, centreB;
};

class PortalCullingTest : public PortalRenderTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(PortalCullingTest, FarSectorAppearsOnlyThroughAVisiblePortal)
{
    const CullCase& c = GetParam();
    BuildGridMap(m_map, 2, 1, 10.0f, 10.0f);
    ColorSector(*m_map.GetSector(0), CColor(255, 0, 0));
    ColorSector(*m_map.GetSector(1), CColor(0, 255, 0));
    PlaceProp(CVector(-100, 0, 0));
    const CObjectFrame camera = Camera(CVector(1, 5, 5), CVector(0, 0, -1), CVector(1, 0, 0));
    const CObjectFrame away = Camera(CVector(1, 5, 5), CVector(0, 0, 1), CVector(-1, 0, 0));
    ViewFrustum(m_frustum, c.frustumTowardsPortal ? camera : away);
    Draw(camera, m_frustum);
    // The centre looks through the opening at x = 10; near the side the wall of the
    // eye's own sector is seen.
    ExpectColor(m_gl.ReadPixel(kWidth / 2, kHeight / 2), c.centreR, c.centreG, c.centreB);
    // Column 80 - 72 = 8. It is red in both cases: the eye's own sector is drawn even when the
    // frustum points away from the portal.
    ExpectColor(m_gl.ReadPixel(kWidth / 2 - int(0.45f * kWidth), kHeight / 2), 255, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Portal, PortalCullingTest,
                         ::testing::Values(CullCase{"PortalInView", true, 0, 255, 0},
                                           CullCase{"PortalOutsideTheVolume", false, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<CullCase>& info) { return info.param.name; });

// Standing in the opening between two boxes, in its plane, and looking through it: the far
// box fills the view.
TEST_F(PortalRenderTest, EyeInTheOpeningSeesTheBoxBeyondIt)
{
    BuildGridMap(m_map, 2, 1, 10.0f, 10.0f);
    ColorSector(*m_map.GetSector(0), CColor(255, 0, 0));
    ColorSector(*m_map.GetSector(1), CColor(0, 255, 0));
    PlaceProp(CVector(-100, 0, 0));
    // x = 10 is exactly the portal's plane, so the eye's distance to it is zero and the opening
    // has no usable projected outline.
    const CObjectFrame camera = Camera(CVector(10, 5, 5), CVector(0, 0, -1), CVector(1, 0, 0));
    ViewFrustum(m_frustum, camera);
    Draw(camera, m_frustum);
    // Nine pixels, at columns 2, 80, 157 and rows 2, 60, 117: a portal clipped too tightly would
    // show red or black near an edge.
    for (const int x : {2, kWidth / 2, kWidth - 3})
        for (const int y : {2, kHeight / 2, kHeight - 3})
            ExpectColor(m_gl.ReadPixel(x, y), 0, 255, 0);
}

TEST_F(PortalRenderTest, ObjectBehindTheEyeIsSeenOnlyInTheMirror)
{
    BuildMirrorBoxMap(m_map);
    const CObjectFrame camera = Camera(CVector(0, 2.5f, 3), CVector(1, 0, 0), CVector(0, 0, 1));
    ViewFrustum(m_frustum, camera);
    const int cx = kWidth / 2;
    const int cy = kHeight / 2;

    // Two units behind the eye at z = 3, which looks along +z, so the direct view can't contain
    // the prop.
    PlaceProp(CVector(0, 2.5f, 1));
    Draw(camera, m_frustum);
    const CGlTestContext::Pixel withProp = m_gl.ReadPixel(cx, cy);
    const CGlTestContext::Pixel sideWith = m_gl.ReadPixel(2, cy);
    ExpectStatesRestored();
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7)
            ASSERT_EQ(m_gl.ReadStencil(x, y), 0) << x << ", " << y;

    // Only the prop moves between the two frames, so any change at the centre comes from its
    // reflection.
    PlaceProp(CVector(0, 100, 1));
    Draw(camera, m_frustum);
    const CGlTestContext::Pixel withoutProp = m_gl.ReadPixel(cx, cy);
    const CGlTestContext::Pixel sideWithout = m_gl.ReadPixel(2, cy);
    const int difference = std::abs(withProp.r - withoutProp.r) + std::abs(withProp.g - withoutProp.g) +
                           std::abs(withProp.b - withoutProp.b);
    // Summed over three channels, 40 is just above the 3 * 12 = 36 that the colour tolerance would
    // let pass.
    EXPECT_GT(difference, 40);
    // Outside the mirror's window the direct view is unchanged: the wall x = 5.
    EXPECT_EQ(sideWith.r, sideWithout.r);
    EXPECT_EQ(sideWith.g, sideWithout.g);
    ExpectColor(sideWith, kMirrorBoxWallColors[3].r, kMirrorBoxWallColors[3].g, kMirrorBoxWallColors[3].b);
}

TEST_F(PortalRenderTest, MirrorSurfaceIsSkippedByOrdinaryDrawing)
{
    BuildMap2(m_map);
    const CObjectFrame camera = Camera(CVector(7, 2, 5), CVector(1, 0, 0), CVector(0, 0, 1));
    m_gl.SetCamera(camera);
    // Red is in the low byte, so this value is pure blue and reads back as (0, 0, 255).
    const uint32_t blue = 0xFF0000;
    m_gl.Renderer().Clear(blue);
    // Draws the one sector directly, without the map's Render, so no mirror pass fills the
    // mirror's place and the clear colour stays visible there.
    m_map.GetSector(1)->Draw(m_map.vertices, &m_gl.Renderer(), nullptr);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(m_gl.WorldToPixel(camera, CVector(2.5f, 2.5f, 15), x, y));
    ExpectColor(m_gl.ReadPixel(x, y), 0, 0, 255);
    // The black-lightmapped ceiling is drawn.
    ASSERT_TRUE(m_gl.WorldToPixel(camera, CVector(4, 5, 10), x, y));
    // Black on a blue clear proves that the sector was drawn, so the blue at the mirror is a gap
    // and not an empty picture.
    ExpectColor(m_gl.ReadPixel(x, y), 0, 0, 0);
}

// Facing mirrors reflect each other without end, so Render must stop at some depth and then undo
// the state of each nested level, not just of one.
TEST_F(PortalRenderTest, FacingMirrorsLeaveTheStateAsBefore)
{
    BuildMirrorBoxMap(m_map);
    PlaceProp(CVector(0, 2.5f, 1));
    const CObjectFrame camera = Camera(CVector(0, 2.5f, 5), CVector(1, 0, 0), CVector(0, 0, 1));
    ViewFrustum(m_frustum, camera);
    Draw(camera, m_frustum);
    ExpectStatesRestored();
    // The centre shows eight translucent surfaces over the unreflected black beyond.
    const CGlTestContext::Pixel centre = m_gl.ReadPixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 150);
}

} // namespace
