#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <string>

#include "GlTestContext.h"
#include "SolidTexture.h"
#include "geometry/Mesh.h"
#include "math/ObjectFrame.h"
#include "texture/Texture.h"

namespace {

constexpr int kSize = 64;
constexpr uint32_t kBackground = 0x646464;  // grey 100
constexpr int kTolerance = 2;
constexpr int kAlphaFormat = 3;

// One polygon of the pair drawn in a single DrawPolygons call.
struct CSurface {
    uint8_t grey;
    uint8_t alpha;
    bool alphaTexture;  // an alpha-only texture of alpha 128 on the polygon
    int expected;       // grey level drawn over the background
};

struct CBlendCase {
    const char* name;
    int blendMode;
    CSurface first;
    CSurface second;
};

// Two squares side by side at z = 0, each 32 pixels wide, seen from (0, 0, -2) across the
// 64-pixel view, drawn in one call over grey 100 with the blend mode the caller set.
class OpaqueBlendingTest : public ::testing::TestWithParam<CBlendCase> {
protected:
    CGlTestContext gl{kSize, kSize};
    CMesh pair;
    CTexture alphaTexture;

    void SetUp() override
    {
        MakeSolidTexture(alphaTexture, kAlphaFormat, CColor(255, 255, 255), 128);
        static const CVector kCorners[6] = {CVector(1, 1, 0),  CVector(0, 1, 0),  CVector(0, -1, 0),
                                            CVector(1, -1, 0), CVector(-1, 1, 0), CVector(-1, -1, 0)};
        static const int kSquares[2][4] = {{0, 1, 2, 3}, {1, 4, 5, 2}};
        pair.Allocate(6, 2, false);
        for (int i = 0; i < 6; ++i)
            pair.vertices[i].position = kCorners[i];
        for (int p = 0; p < 2; ++p) {
            pair.polygons[p].Allocate(4, nullptr);
            for (int corner = 0; corner < 4; ++corner)
                pair.polygons[p].SetCorner(corner, kSquares[p][corner], 0.5f, 0.5f);
        }
        pair.ComputePlanes();
        gl.Active().Clear(kBackground);
        gl.SetCamera(IdentityFrameAt(CVector(0.0f, 0.0f, -2.0f)));
    }

    void TearDown() override { pair.Free(); }

    void Describe(CPolygon& polygon, const CSurface& surface)
    {
        polygon.hasColor = 1;
        polygon.color = CColor(surface.grey, surface.grey, surface.grey);
        polygon.alpha = surface.alpha;
        polygon.texture = surface.alphaTexture ? &alphaTexture : nullptr;
    }

    // The grey level at the centre of polygon p's square.
    int GreyOf(int p)
    {
        int x = 0;
        int y = 0;
        const CVector centre = p == 0 ? CVector(0.5f, 0.0f, 0.0f) : CVector(-0.5f, 0.0f, 0.0f);
        EXPECT_TRUE(gl.WorldToPixel(IdentityFrameAt(CVector(0.0f, 0.0f, -2.0f)), centre, x, y));
        return gl.ReadPixel(x, y).r;
    }
};

// An opaque surface drawn with source-over blending comes out as without it; every other
// surface, and every surface under another blend mode, is blended as the caller asked.
TEST_P(OpaqueBlendingTest, EachSurfaceComesOutAsBlendedByTheCallersMode)
{
    const CBlendCase& c = GetParam();
    gl.Active().SetBlendMode(c.blendMode);
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    Describe(pair.polygons[0], c.first);
    Describe(pair.polygons[1], c.second);
    gl.Active().DrawMesh(&pair, nullptr, 255);
    EXPECT_NEAR(GreyOf(0), c.first.expected, kTolerance) << "first";
    EXPECT_NEAR(GreyOf(1), c.second.expected, kTolerance) << "second";
    // The call leaves blending as it found it.
    EXPECT_EQ(glIsEnabled(GL_BLEND), c.blendMode != 0 ? GL_TRUE : GL_FALSE);
    GLint sourceAfter = 0;
    GLint destinationAfter = 0;
    glGetIntegerv(GL_BLEND_SRC, &sourceAfter);
    glGetIntegerv(GL_BLEND_DST, &destinationAfter);
    EXPECT_EQ(sourceAfter, source);
    EXPECT_EQ(destinationAfter, destination);
}

// Source-over of grey 200 at alpha 128 over grey 100 is 150; an alpha-only texture of
// alpha 128 on an opaque polygon gives the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpaqueBlendingTest,
    ::testing::Values(CBlendCase{"OpaqueThenTranslucent", 1, {200, 255, false, 200}, {200, 128, false, 150}},
                      CBlendCase{"TranslucentThenOpaque", 1, {200, 128, false, 150}, {200, 255, false, 200}},
                      CBlendCase{"AlphaTextureOnAnOpaquePolygon", 1, {200, 255, true, 150}, {200, 255, false, 200}},
                      CBlendCase{"AdditiveKeepsAddingOpaqueSurfaces", 2, {50, 255, false, 150}, {20, 255, false, 120}},
                      CBlendCase{"DarkeningKeepsDarkeningOpaqueSurfaces", 3, {200, 255, false, 0}, {200, 128, false, 50}},
                      CBlendCase{"WithoutBlendingTranslucentSurfacesStayUnblended", 0, {200, 128, false, 200},
                                 {200, 255, false, 200}}),
    [](const ::testing::TestParamInfo<CBlendCase>& info) { return std::string(info.param.name); });

}  // namespace
