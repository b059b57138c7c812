/*
 * Runs the decal demo headless for a fixed number of frames and checks its state and images.
 * Callbacks registered with host.At before Run do the work in between: they queue clicks or read
 * and copy what the demo holds after a given frame. The wall, lightmap and decals are gone once
 * the loop ends, so checks on them sit in callbacks, while the reference images are compared after
 * Run.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "demo/HeadlessHost.h"
#include "ReferenceImage.h"
#include "decal/DecalsDemo.h"
#include "demo/DemoLoop.h"
#include "TestDemoMeshes.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
// The demo's view: the wall's plane z = 0 seen from 25 units in front of its middle.
const CVector kEye(12.5f, 10.0f, -25.0f);
constexpr float kCoordTolerance = 1e-4f;
constexpr float kWorldTolerance = 1e-3f;
constexpr uint32_t kFrameMs = 20;

// Written to the clickMode control. A kBall click on the wall changes neither decals nor lightmap,
// only the coordinates text.
enum Mode { kDecal = 0, kLightmap = 1, kBall = 2 };

const CVector kOnWall(12.0f, 9.0f, 0.0f);
// A click here resets the decals or the lightmap, depending on the mode.
const CVector kBesideWall(-4.0f, -3.0f, 0.0f);

struct Snapshot {
    int decals = 0;
    std::vector<uint8_t> lightmap;
    std::string debug;
};

class DecalsDemoTest : public testing::Test {
protected:
    // The order matters: host is built from the context's active device, so context must come
    // first.
    CGlTestContext context{kWidth, kHeight};
    CHeadlessHost host{&context.Active(), TestDemoMeshes()};
    CDecalsDemo demo;

    DecalsDemoTest() { host.SetFrameTime(kFrameMs); }

    // After the frame with number `frame` a click on world point p arrives with the given
    // radio selections; the demo handles it in the next frame.
    void ClickAt(int frame, const CVector& p, int mode, int kind = 0, int color = 0)
    {
        // Captured by value, because the callback runs after ClickAt has returned and p may have
        // been a temporary.
        host.At(frame, [=](CHeadlessHost& h) {
            h.GetControls().clickMode = mode;
            h.GetControls().decalType = kind;
            h.GetControls().color = color;
            // The ray is aimed at p itself instead of through a pixel, so the hit is not rounded
            // to the pixel grid. For kOnWall d is (-0.5, -1, 25) before normalising.
            CVector d = p.Subtract(kEye);
            d.Normalize();
            h.SetViewClick(kEye, d);
        });
    }

    // Records the demo's state as it is after the frame with number `frame`.
    void SnapshotAt(int frame, Snapshot& s)
    {
        // s is held by reference and filled during Run, so it must outlive that call.
        host.At(frame, [this, &s](CHeadlessHost& h) {
            s.decals = 0;
            const CDecalSet& set = demo.GetDecalSet();
            // head and tail are sentinels: the node whose next is null is tail and is not counted,
            // so an empty set gives 0.
            for (const CDecal* d = set.head.next; d->next != nullptr; d = d->next)
                ++s.decals;
            const CTexture* lm = demo.GetLightmap();
            s.lightmap.assign(lm->pixels, lm->pixels + lm->width * lm->height * 4);
            s.debug = h.GetDebugText();
        });
    }

    // Frames count from 0, so a callback for frame n needs at least n + 1 frames: At(1) goes with
    // Run(2).
    void Run(int frames)
    {
        host.StopAfterFrames(frames);
        RunDemoLoop(host, demo);
    }
};

TEST_F(DecalsDemoTest, StartBuildsTheGreyLitWallAndShowsTheDescription)
{
    bool checked = false;
    host.At(0, [&](CHeadlessHost&) {
        const CTexture* lm = demo.GetLightmap();
        ASSERT_NE(lm, nullptr);
        EXPECT_EQ(lm->width, 64);
        EXPECT_EQ(lm->height, 64);
        for (int i = 0; i < 64 * 64 * 4; i += 4)
            ASSERT_EQ(lm->pixels[i] + lm->pixels[i + 1] + lm->pixels[i + 2], 3 * 128) << "texel " << i / 4;
        const CPolygon& wall = demo.GetWall();
        EXPECT_EQ(wall.cornerCount, 5);
        EXPECT_EQ(wall.decalPartner, &wall);
        EXPECT_EQ(wall.texture, g_textureTable.Find("wall1"));
        EXPECT_NEAR(wall.normal.z, -1.0f, kCoordTolerance);
        ASSERT_NE(demo.GetLight(), nullptr);
        EXPECT_EQ(demo.GetLight()->radius, 3.5f);
        // A failed ASSERT leaves only the callback, so the flag stays false if the callback ended
        // early or never ran.
        checked = true;
    });
    Run(1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(host.GetInfoText(),
              "Decaled surface - click the surface to place a decal, click off to reset, you may select the patch "
              "placed.  Now allows lightmaps, select click mode.  Move the light source ball with WASDFR");
    // Ending the loop also shuts the demo down, which empties the wall and releases the lightmap
    // and the decals.
    EXPECT_EQ(demo.GetWall().cornerCount, 0);
    EXPECT_EQ(demo.GetLightmap(), nullptr);
    EXPECT_TRUE(demo.GetDecalSet().IsEmpty());
}

TEST_F(DecalsDemoTest, FrameLeavesTheWholeViewForTheNextDrawing)
{
    // The light pass draws into the 64 x 64 lightmap target; the wall and the ball after
    // it must again fill the view.
    GLint viewport[4] = {};
    host.At(0, [&](CHeadlessHost&) { glGetIntegerv(GL_VIEWPORT, viewport); });
    Run(1);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
}

TEST_F(DecalsDemoTest, ClickOnTheWallWritesItsCoordinates)
{
    std::string text;
    CVector expectedTex, expectedLightmap;
    host.At(0, [&](CHeadlessHost& h) {
        int x = 0, y = 0;
        // Has to match the demo's own view, or the projected pixel would not lie on the ray to
        // kOnWall.
        CObjectFrame camera;
        camera.axis0 = CVector(1, 0, 0);
        camera.axis1 = CVector(0, 1, 0);
        camera.axis2 = CVector(0, 0, 1);
        camera.position = kEye;
        ASSERT_TRUE(context.WorldToPixel(camera, kOnWall, x, y));
        h.GetControls().clickMode = kBall;
        // WorldToPixel counts rows from the bottom, the host's ClickAt from the top: row 0 becomes
        // 191.
        h.ClickAt(x, kHeight - 1 - y);
    });
    host.At(1, [&](CHeadlessHost& h) {
        text = h.GetDebugText();
        // The pixel's ray meets the wall close to the aimed point.
        float u = 0, v = 0, lu = 0, lv = 0;
        ASSERT_EQ(std::sscanf(text.c_str(), "Texture coords: %f, %f  ...  Lightmap coords: %f, %f", &u, &v, &lu, &lv),
                  4);
        char again[200];
        // Printing the parsed numbers again also checks what sscanf lets pass, such as the number
        // of digits: 0.5 would be read, but comes back as 0.50000.
        std::snprintf(again, sizeof again, "Texture coords: %5.5f, %5.5f  ...  Lightmap coords: %5.5f, %5.5f", u, v,
                      lu, lv);
        EXPECT_EQ(text, again);
        float eu = 0, ev = 0, elu = 0, elv = 0;
        demo.GetWall().GetTexCoords(kOnWall, eu, ev);
        demo.GetWall().GetLightmapCoords(kOnWall, elu, elv);
        EXPECT_NEAR(u, eu, 0.05f);
        EXPECT_NEAR(v, ev, 0.05f);
        EXPECT_NEAR(lu, elu, 0.01f);
        EXPECT_NEAR(lv, elv, 0.01f);
    });
    Run(2);
    EXPECT_FALSE(text.empty());
}

// What one click does after a decal and a painted spot are in place.
struct ClickCase {
    const char* name;
    int mode;
    bool onWall;
    int decals;               // decals afterwards
    // kKept equals the state before the click, kPainted differs from both that and plain grey,
    // kReset is plain grey again.
    enum { kKept, kPainted, kReset } lightmap;
    bool debugWritten;
};

// googletest finds this by argument-dependent lookup, so it must share ClickCase's namespace;
// failures then show the name instead of raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class DecalsDemoClickTest : public DecalsDemoTest, public testing::WithParamInterface<ClickCase> {};

// Frame 1 places a decal and frame 2 paints a spot, then before is taken. Frame 3 handles the
// click under test, then after is taken, which is why four frames run.
TEST_P(DecalsDemoClickTest, Effect)
{
    const ClickCase& c = GetParam();
    Snapshot before, after;
    ClickAt(0, CVector(8.0f, 6.0f, 0.0f), kDecal, 0);
    ClickAt(1, CVector(16.0f, 12.0f, 0.0f), kLightmap, 0, 1);
    SnapshotAt(2, before);
    ClickAt(2, c.onWall ? kOnWall : kBesideWall, c.mode, 1, 2);
    SnapshotAt(3, after);
    Run(4);

    EXPECT_EQ(before.decals, 1);
    EXPECT_EQ(after.decals, c.decals);
    std::vector<uint8_t> grey(before.lightmap.size());
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = (i % 4 == 3) ? 0 : 128;
    // Without a visible spot beforehand, a kept and a reset lightmap would look the same.
    EXPECT_NE(before.lightmap, grey);
    switch (c.lightmap) {
    case ClickCase::kKept:
        EXPECT_EQ(after.lightmap, before.lightmap);
        break;
    case ClickCase::kPainted:
        EXPECT_NE(after.lightmap, before.lightmap);
        EXPECT_NE(after.lightmap, grey);
        break;
    case ClickCase::kReset:
        EXPECT_EQ(after.lightmap, grey);
        break;
    }
    // The setup click at (16, 12) already wrote a text; a hit at kOnWall has other coordinates and
    // so replaces it with a different one.
    EXPECT_EQ(after.debug != before.debug, c.debugWritten);
}

// A click beside the wall undoes only what its mode places: decal mode empties the set, lightmap
// mode restores the grey, ball mode does nothing. On the wall the text is written in all three
// modes.
INSTANTIATE_TEST_SUITE_P(Modes, DecalsDemoClickTest,
                         testing::Values(ClickCase{"DecalOnWall", kDecal, true, 2, ClickCase::kKept, true},
                                         ClickCase{"DecalBesideWall", kDecal, false, 0, ClickCase::kKept, false},
                                         ClickCase{"LightmapOnWall", kLightmap, true, 1, ClickCase::kPainted, true},
                                         ClickCase{"LightmapBesideWall", kLightmap, false, 1, ClickCase::kReset,
                                                   false},
                                         ClickCase{"BallOnWall", kBall, true, 1, ClickCase::kKept, true},
                                         ClickCase{"BallBesideWall", kBall, false, 1, ClickCase::kKept, false}),
                         [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// Frame 1 places a decal, frame 2 resets and frame 3 places again; the same address shows that the
// node was recycled. After Run the pointers are compared but not dereferenced.
TEST_F(DecalsDemoTest, ResetDecalsGoToThePoolForReuse)
{
    const CDecal* placed = nullptr;
    const CDecal* reused = nullptr;
    ClickAt(0, kOnWall, kDecal);
    host.At(1, [&](CHeadlessHost&) { placed = demo.GetDecalSet().head.next; });
    ClickAt(1, kBesideWall, kDecal);
    ClickAt(2, kOnWall, kDecal);
    host.At(3, [&](CHeadlessHost&) { reused = demo.GetDecalSet().head.next; });
    Run(4);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(reused, placed);
}

// The piece each kind of decal leaves at the middle of the wall.
struct KindCase {
    // halfSize is half the side in world units: 2.0 is a 4 x 4 square, 0.25 one of 0.5 x 0.5.
    // color counts only when hasColor is true.
    int kind;
    const char* texture;
    int alpha;
    bool hasColor;
    CColor color;
    float halfSize;
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << "kind " << c.kind;
}

class DecalsDemoKindTest : public DecalsDemoTest, public testing::WithParamInterface<KindCase> {};

TEST_P(DecalsDemoKindTest, Piece)
{
    const KindCase& c = GetParam();
    bool checked = false;
    ClickAt(0, kOnWall, kDecal, c.kind);
    host.At(1, [&](CHeadlessHost&) {
        const CDecal* piece = demo.GetDecalSet().head.next;
        // In an empty set head.next is the tail sentinel, whose next is null.
        ASSERT_NE(piece->next, nullptr);
        EXPECT_EQ(piece->isCopy, 0);
        EXPECT_EQ(piece->polygon.texture, g_textureTable.Find(c.texture));
        EXPECT_NE(piece->polygon.texture, nullptr);
        EXPECT_EQ(piece->polygon.alpha, c.alpha);
        EXPECT_EQ(piece->polygon.hasColor != 0, c.hasColor);
        if (c.hasColor) {
            EXPECT_EQ(piece->polygon.color.r, c.color.r);
            EXPECT_EQ(piece->polygon.color.g, c.color.g);
            EXPECT_EQ(piece->polygon.color.b, c.color.b);
        }
        EXPECT_EQ(piece->polygon.lightmapIndex, 0);
        // Four corners mean that no edge cut the piece. With halfSize 2, corner 0 is at (14, 11)
        // and corner 2, opposite it, at (10, 7).
        ASSERT_EQ(piece->vertexCount, 4);
        EXPECT_NEAR(piece->vertices[0].position.x, kOnWall.x + c.halfSize, kWorldTolerance);
        EXPECT_NEAR(piece->vertices[0].position.y, kOnWall.y + c.halfSize, kWorldTolerance);
        EXPECT_NEAR(piece->vertices[2].position.x, kOnWall.x - c.halfSize, kWorldTolerance);
        EXPECT_NEAR(piece->vertices[2].position.y, kOnWall.y - c.halfSize, kWorldTolerance);
        checked = true;
    });
    Run(2);
    EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DecalsDemoKindTest,
                         testing::Values(KindCase{0, "vurel1", 255, true, CColor(255, 255, 255), 2.0f},
                                         KindCase{1, "explmark1", 255, true, CColor(0, 0, 0), 2.0f},
                                         KindCase{2, "bullethole1", 255, true, CColor(0, 0, 0), 0.25f},
                                         KindCase{3, "blood1", 185, true, CColor(154, 32, 32), 2.0f},
                                         KindCase{4, "alienblood1", 185, true, CColor(150, 180, 32), 2.0f},
                                         KindCase{5, "crack1", 255, true, CColor(0, 0, 0), 2.0f},
                                         KindCase{-1, "vurel1", 255, false, CColor(), 2.0f}));

// Kind 3 gives the template the colour (154, 32, 32) and alpha 185. Kind -1 then replaces texture
// and alpha but leaves the colour, whereas in a fresh demo it yields a decal without one.
TEST_F(DecalsDemoTest, UnselectedKindKeepsTheTemplatesLastColour)
{
    ClickAt(0, CVector(8.0f, 6.0f, 0.0f), kDecal, 3);
    ClickAt(1, kOnWall, kDecal, -1);
    host.At(2, [&](CHeadlessHost&) {
        // New decals go to the end of the list; a non-null prev rules out the head sentinel.
        const CDecal* piece = demo.GetDecalSet().tail.prev;
        ASSERT_NE(piece->prev, nullptr);
        EXPECT_EQ(piece->polygon.texture, g_textureTable.Find("vurel1"));
        EXPECT_EQ(piece->polygon.alpha, 255);
        EXPECT_EQ(piece->polygon.hasColor, 1);
        EXPECT_EQ(piece->polygon.color.r, 154);
    });
    Run(3);
}

TEST_F(DecalsDemoTest, DecalNearACornerIsCutAtTheWallsEdges)
{
    const CVector nearCorner(5.0f, 1.0f, 0.0f);
    // Half the side of a kind 0 decal: the uncut square runs from (3, -1) to (7, 3).
    constexpr float h = 2.0f;
    bool checked = false;
    ClickAt(0, nearCorner, kDecal, 0);
    host.At(1, [&](CHeadlessHost&) {
        const CDecal* piece = demo.GetDecalSet().head.next;
        ASSERT_NE(piece->next, nullptr);
        const CPolygon& wall = demo.GetWall();
        bool cut = false;
        for (int k = 0; k < piece->vertexCount; ++k) {
            const CVector& p = piece->vertices[k].position;
            for (int e = 0; e < wall.cornerCount; ++e) {
                // The edge normals point into the wall, so this product is positive only for a p
                // outside that edge.
                const CVector& corner = demo.GetWallVertices()[wall.vertexIndices[e]].position;
                EXPECT_LT(corner.Subtract(p).Dot(wall.edgeNormals[e]), kWorldTolerance) << "point " << k;
            }
            // The template maps its square linearly: u falls along x, v rises along y.
            EXPECT_NEAR(piece->polygon.texCoords[k].u, (nearCorner.x + h - p.x) / (2 * h), kCoordTolerance);
            // v is 0 at y = -1 and 1 at y = 3, so a point cut at y = 0 must get 0.25: cutting
            // trims the picture and does not squeeze it.
            EXPECT_NEAR(piece->polygon.texCoords[k].v, (p.y - (nearCorner.y - h)) / (2 * h), kCoordTolerance);
            // An uncut corner is h away from the centre along both x and y; one point that is not
            // proves a cut.
            cut = cut || std::fabs(std::fabs(p.x - nearCorner.x) - h) > kWorldTolerance ||
                  std::fabs(std::fabs(p.y - nearCorner.y) - h) > kWorldTolerance;
        }
        EXPECT_TRUE(cut);
        checked = true;
    });
    Run(2);
    EXPECT_TRUE(checked);
}

// Light ball movement over one second of held keys.
struct KeyCase {
    const char* name;
    std::vector<int> keys;
    CVector displacement;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class DecalsDemoKeyTest : public DecalsDemoTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(DecalsDemoKeyTest, LightFollowsTheKeys)
{
    const KeyCase& c = GetParam();
    for (int key : c.keys)
        host.SetKey(key, true);
    // The first frame has no elapsed time, then 50 frames of 20 ms: one second.
    Run(51);
    const CVector start(10.0f, 10.0f, -0.1f);
    const CVector& p = demo.GetLightBall().position;
    EXPECT_NEAR(p.x, start.x + c.displacement.x, kWorldTolerance);
    EXPECT_NEAR(p.y, start.y + c.displacement.y, kWorldTolerance);
    EXPECT_NEAR(p.z, start.z + c.displacement.z, kWorldTolerance);
    // Compared exactly, because the light has to take over the ball's position unchanged.
    EXPECT_EQ(demo.GetLight()->position.x, p.x);
    EXPECT_EQ(demo.GetLight()->position.y, p.y);
    EXPECT_EQ(demo.GetLight()->position.z, p.z);
}

// The speed is 5 units per second, or 0.1 per frame. A and D cancel out, and W with R moves the
// full 5 on both axes. R carries the ball through the wall's plane to z = 4.9 without a stop.
INSTANTIATE_TEST_SUITE_P(Keys, DecalsDemoKeyTest,
                         testing::Values(KeyCase{"A", {'A'}, CVector(5, 0, 0)}, KeyCase{"D", {'D'}, CVector(-5, 0, 0)},
                                         KeyCase{"W", {'W'}, CVector(0, 5, 0)}, KeyCase{"S", {'S'}, CVector(0, -5, 0)},
                                         KeyCase{"R", {'R'}, CVector(0, 0, 5)}, KeyCase{"F", {'F'}, CVector(0, 0, -5)},
                                         KeyCase{"AandD", {'A', 'D'}, CVector(0, 0, 0)},
                                         KeyCase{"WandR", {'W', 'R'}, CVector(0, 5, 5)},
                                         KeyCase{"None", {}, CVector(0, 0, 0)}),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Whole frames against reference images.
TEST_F(DecalsDemoTest, EveryKindOfDecalDrawn)
{
    const CVector spots[6] = {{9, 5, 0}, {16, 7, 0}, {21, 12, 0}, {6, 11, 0}, {12, 14, 0}, {17, 16, 0}};
    // One click per frame: kind 5 is queued after frame 5 and handled in frame 6, so eight frames
    // leave all six on the wall in the final image.
    for (int kind = 0; kind < 6; ++kind)
        ClickAt(kind, spots[kind], kDecal, kind);
    Run(8);
    EXPECT_TRUE(CReferenceImage::MatchesReference("decals_kinds", kWidth, kHeight));
}

TEST_F(DecalsDemoTest, DecalsCutAtTheWallsEdgeDrawn)
{
    // Three clicks near different parts of the wall's outline; the third is handled in frame 3,
    // the last one run.
    ClickAt(0, CVector(5.0f, 1.0f, 0.0f), kDecal, 0);
    ClickAt(1, CVector(20.5f, 17.0f, 0.0f), kDecal, 5);
    ClickAt(2, CVector(1.0f, 14.0f, 0.0f), kDecal, 3);
    Run(4);
    EXPECT_TRUE(CReferenceImage::MatchesReference("decals_edge_cut", kWidth, kHeight));
}

TEST_F(DecalsDemoTest, PaintedSpotsDrawn)
{
    const CVector spots[4] = {{8, 6, 0}, {17, 7, 0}, {8, 13, 0}, {17, 15, 0}};
    // Each colour selection paints its own spot, the last one in frame 4 of the frames 0 to 5.
    for (int color = 0; color < 4; ++color)
        ClickAt(color, spots[color], kLightmap, 0, color);
    Run(6);
    EXPECT_TRUE(CReferenceImage::MatchesReference("decals_spots", kWidth, kHeight));
}

TEST_F(DecalsDemoTest, LightMovedByTheKeysDrawn)
{
    // Both keys stay held for the whole run, which takes the light from (10, 10, -0.1) to (14, 14,
    // -0.1).
    host.SetKey('A', true);
    host.SetKey('W', true);
    // 40 frames of 20 ms: the light and its spot move 4 units along x and y.
    Run(41);
    EXPECT_TRUE(CReferenceImage::MatchesReference("decals_light_moved", kWidth, kHeight));
}

}  // namespace
