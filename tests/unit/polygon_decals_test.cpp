/*
 * Exercises how a decal template is clipped against a target polygon and how the resulting piece
 * is stored. A template gets its texture axes first, then AddDecal clips it, links a piece into
 * the set chosen by the target's decalSetIndex and, when partner sets are given, a copy into the
 * partner's set. The clip tests compare outlines point by point and probe the fixed point buffer,
 * while the later ones check colour, texture and lightmap data. The last group tests the texture
 * axes on which the pieces' coordinates depend.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestPolygon.h"
#include "decal/DecalSet.h"
#include "texture/Texture.h"

namespace {

// Looser than kExact because crossings are computed by intersecting edges in single precision.
constexpr float kPointTolerance = 1e-4f;
constexpr float kExact = 1e-6f;
constexpr float kPi = 3.14159265f;

// Edge i runs from corner i to the next one, so edge 1 is the side x = 10 and edge 2 the side y =
// 10.
const std::vector<CVector> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
// Texture coordinates of the demo's template corners.
const std::vector<CTexCoord> kTemplateTexCoords = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

// The template a click builds: a square of half-size h around centre, corners in the
// same rotational sense as the targets here, mapping and plane computed.
std::unique_ptr<CTestPolygon> MakeTemplate(const std::vector<CVector>& corners, CTexture* texture)
{
    auto t = std::make_unique<CTestPolygon>(corners, kTemplateTexCoords, texture);
    // GetTexCoords and the pieces read the axes computed here, so a template without this step
    // would have no mapping to pass on.
    t->polygon.ComputeTextureAxes(t->Vertices());
    return t;
}

// The corner order fixes where an expected outline starts: Square(5, 5, 2) gives (7, 7), (3, 7),
// (3, 3), (7, 3), counter-clockwise seen from +z like kSquare.
std::vector<CVector> Square(float cx, float cy, float h)
{
    return {{cx + h, cy + h, 0}, {cx - h, cy + h, 0}, {cx - h, cy - h, 0}, {cx + h, cy - h, 0}};
}

// Corner 0 lies on the +x axis and the rest follow counter-clockwise; with 40 corners they are 9
// degrees apart.
std::vector<CVector> RegularPolygon(int corners, float radius)
{
    std::vector<CVector> points;
    for (int i = 0; i < corners; ++i) {
        float a = 2.0f * kPi * float(i) / float(corners);
        points.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.0f);
    }
    return points;
}

struct ClipCase {
    std::string name;
    std::vector<CVector> decal;
    // Compared index by index, so the starting point and the direction matter as well as the
    // shape.
    std::vector<CVector> expected;  // empty: nothing is added
};

// GoogleTest finds this overload through the argument's namespace and prints the name instead of
// the raw bytes of the struct.
void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << c.name;
}

class DecalClipTest : public testing::TestWithParam<ClipCase> {};

TEST_P(DecalClipTest, PieceOutline)
{
    const ClipCase& c = GetParam();
    CTestPolygon target(kSquare);
    // Without an index the target takes no decals and every case would look like a miss.
    target.polygon.decalSetIndex = 0;
    CTexture texture;
    auto decal = MakeTemplate(c.decal, &texture);
    CDecalSet sets[1];
    target.polygon.AddDecal(decal->polygon, decal->Vertices(), target.Vertices(), sets, nullptr);

    if (c.expected.empty()) {
        EXPECT_TRUE(sets[0].IsEmpty());
        return;
    }
    // The list runs between the two sentinels head and tail, so an empty set has head.next at the
    // tail.
    CDecal* piece = sets[0].head.next;
    ASSERT_NE(piece, &sets[0].tail);
    // Exactly one piece is linked, even where the template covers several edges of the target.
    EXPECT_EQ(piece->next, &sets[0].tail);
    // Must stop the test on a mismatch, since the loop below indexes c.expected with the piece's
    // own count.
    ASSERT_EQ(piece->vertexCount, int(c.expected.size()));
    ASSERT_EQ(piece->polygon.cornerCount, int(c.expected.size()));
    for (int k = 0; k < piece->vertexCount; ++k) {
        // The piece has its own vertex array, so its indices simply count up and do not refer to
        // the target's vertices.
        EXPECT_EQ(piece->polygon.vertexIndices[k], k);
        const CVector& p = piece->vertices[k].position;
        EXPECT_NEAR(p.x, c.expected[k].x, kPointTolerance) << "point " << k;
        EXPECT_NEAR(p.y, c.expected[k].y, kPointTolerance) << "point " << k;
        EXPECT_NEAR(p.z, c.expected[k].z, kPointTolerance) << "point " << k;
        // Every point carries the template's mapping there, also the crossings.
        float u = 0, v = 0;
        // The expected value comes from the template's axes at the clipped point. In
        // StraddlesOneEdge the template's top edge runs from u = 0 at x = 11 to u = 1 at x = 7, so
        // the crossing (10, 7) has u = 0.25 and v = 1.
        decal->polygon.GetTexCoords(p, u, v);
        EXPECT_NEAR(piece->polygon.texCoords[k].u, u, kExact) << "point " << k;
        EXPECT_NEAR(piece->polygon.texCoords[k].v, v, kExact) << "point " << k;
    }
}

// The outline begins at the first point kept while walking the template from its corner 0. In
// CoversACorner the walk starts outside at (12, 12), enters at (8, 10), passes (8, 8), leaves at
// (10, 8), and the target's corner (10, 10) closes the piece.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecalClipTest,
    testing::Values(
        ClipCase{"Inside", Square(5, 5, 2), Square(5, 5, 2)},
        // Leaves and re-enters through edge 1 (x = 10).
        ClipCase{"StraddlesOneEdge", Square(9, 5, 2), {{10, 7, 0}, {7, 7, 0}, {7, 3, 0}, {10, 3, 0}}},
        // The target's corner 2 sits between the leaving and the entering crossing.
        ClipCase{"CoversACorner", Square(10, 10, 2), {{8, 10, 0}, {8, 8, 0}, {10, 8, 0}, {10, 10, 0}}},
        // A band through the target: both long edges cross it completely.
        ClipCase{"CrossesCompletely",
                 {{12, 6, 0}, {-2, 6, 0}, {-2, 4, 0}, {12, 4, 0}},
                 {{10, 6, 0}, {0, 6, 0}, {0, 4, 0}, {10, 4, 0}}},
        // Starts inside, leaves through edge 1, comes back through edge 2 on the closing
        // edge: corner 2 is walked before the last crossing.
        ClipCase{"StartsInsideAroundACorner",
                 {{8, 8, 0}, {12, 8, 0}, {12, 12, 0}, {8, 12, 0}},
                 {{8, 8, 0}, {10, 8, 0}, {10, 10, 0}, {8, 10, 0}}},
        ClipCase{"LargerThanTarget", Square(5, 5, 20), kSquare},
        ClipCase{"Outside", Square(30, 30, 2), {}},
        ClipCase{"OutsideBesideACorner", Square(13, 13, 2), {}}));

// A piece that would need too many points is refused as a whole rather than cut short, and the
// refusal must not write past the buffer.
TEST(DecalClipBoundTest, FortyCornerTargetNeverOverflowsTheBuffer)
{
    CTestPolygon target(RegularPolygon(40, 10.0f));
    target.polygon.decalSetIndex = 0;
    struct BoundCase {
        const char* name;
        std::vector<CVector> decal;
        // Whether the clipped outline fits in CPolygon::kMaxDecalPoints, which decides both the
        // result of ClipDecal and whether AddDecal links a piece.
        bool added;
    };
    // The counts follow from the 9 degree steps at radius 10. Beyond x = 5 lie the corners within
    // 54 degrees of the x axis, 13 of them, which leaves 27; beyond x = 9 only those within 18
    // degrees, 5 of them, which leaves 35.
    const BoundCase cases[] = {
        {"small inside", Square(0, 0, 2), true},
        {"covers the whole target", Square(0, 0, 20), false},
        // Right edge at x = 5: 27 target corners walked plus 2 crossings fit.
        {"covers all but a wide cap", Square(-8, 0, 13), true},
        // Right edge at x = 9: 35 target corners would be walked.
        {"covers all but a narrow cap", Square(-4, 0, 13), false},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto decal = MakeTemplate(c.decal, nullptr);
        constexpr int kGuard = 16;
        // The extra entries behind the limit hold a marker value, so a write of up to 16 points
        // too many shows up as a changed marker instead of corrupting the stack.
        CVector points[CPolygon::kMaxDecalPoints + kGuard];
        for (CVector& p : points)
            p = CVector(-7.0f, -7.0f, -7.0f);
        int count = -1;
        bool clipped = target.polygon.ClipDecal(decal->polygon, decal->Vertices(), target.Vertices(), points, count);
        EXPECT_EQ(clipped, c.added);
        // A refused clip must not report a positive count, or a caller going by the count would
        // use a partial outline.
        EXPECT_EQ(count > 0, c.added);
        EXPECT_LE(count, CPolygon::kMaxDecalPoints);
        for (int g = CPolygon::kMaxDecalPoints; g < CPolygon::kMaxDecalPoints + kGuard; ++g)
            EXPECT_EQ(points[g].x, -7.0f) << "guard " << g;

        // The same input through AddDecal shows that a refused clip leaves the set empty.
        CDecalSet sets[1];
        target.polygon.AddDecal(decal->polygon, decal->Vertices(), target.Vertices(), sets, nullptr);
        EXPECT_EQ(!sets[0].IsEmpty(), c.added);
    }
}

// Fewer than three corners on either side, or a missing vertex array on either side, makes
// ClipDecal return false.
TEST(DecalClipBoundTest, DegenerateInputsGiveNoPiece)
{
    CTestPolygon target(kSquare);
    auto decal = MakeTemplate(Square(5, 5, 2), nullptr);
    CPolygon empty;
    CTestPolygon segment({{1, 1, 0}, {2, 2, 0}});
    CVector points[CPolygon::kMaxDecalPoints];
    // Starts at -1 so that the 0 checked after the first call proves that ClipDecal wrote it.
    int count = -1;
    EXPECT_FALSE(target.polygon.ClipDecal(empty, decal->Vertices(), target.Vertices(), points, count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(target.polygon.ClipDecal(segment.polygon, segment.Vertices(), target.Vertices(), points, count));
    EXPECT_FALSE(empty.ClipDecal(decal->polygon, decal->Vertices(), target.Vertices(), points, count));
    EXPECT_FALSE(target.polygon.ClipDecal(decal->polygon, nullptr, target.Vertices(), points, count));
    EXPECT_FALSE(target.polygon.ClipDecal(decal->polygon, decal->Vertices(), nullptr, points, count));
}

// Appearance of pieces: colour, opacity, texture, and the host's lightmap.
TEST(AddDecalTest, PieceTakesTemplateLookAndHostLightmap)
{
    CTestPolygon target(kSquare);
    target.polygon.decalSetIndex = 0;
    target.polygon.lightmapIndex = 0;
    CTexture lightmap;
    CTexture* lightmaps[1] = {&lightmap};
    // Has to run before AddDecal: the piece's lightmap coordinates are derived from the axes laid
    // out here.
    target.polygon.BuildLightmap(target.Vertices(), lightmaps, 2.0f);

    CTexture picture;
    // Reaches over the side x = 10, so the lightmap check below also covers points that are
    // crossings and not template corners.
    auto coloured = MakeTemplate(Square(9, 5, 2), &picture);
    coloured->polygon.alpha = 185;
    coloured->polygon.hasColor = 1;
    coloured->polygon.color = CColor(154, 32, 32);
    auto plain = MakeTemplate(Square(5, 5, 1), nullptr);

    CDecalSet sets[1];
    target.polygon.AddDecal(coloured->polygon, coloured->Vertices(), target.Vertices(), sets, nullptr);
    target.polygon.AddDecal(plain->polygon, plain->Vertices(), target.Vertices(), sets, nullptr);

    // Pieces are appended at the tail, so list order is the order of the AddDecal calls.
    const CDecal* first = sets[0].head.next;
    const CDecal* second = first->next;
    ASSERT_EQ(second->next, &sets[0].tail);
    EXPECT_EQ(first->isCopy, 0);
    EXPECT_EQ(first->polygon.texture, &picture);
    EXPECT_EQ(first->polygon.alpha, 185);
    EXPECT_EQ(first->polygon.hasColor, 1);
    EXPECT_EQ(first->polygon.color.r, 154);
    EXPECT_EQ(first->polygon.lightmapIndex, 0);
    for (int k = 0; k < first->vertexCount; ++k) {
        float u = 0, v = 0;
        target.polygon.GetLightmapCoords(first->vertices[k].position, u, v);
        EXPECT_FLOAT_EQ(first->polygon.lightmapCoords[k].u, u);
        EXPECT_FLOAT_EQ(first->polygon.lightmapCoords[k].v, v);
        // The vertices stay white; the template's colour is carried by the polygon alone.
        EXPECT_EQ(first->vertices[k].color.r, 255);
    }
    // Untextured and uncoloured: texture coordinates (0, 0), no colour of its own.
    EXPECT_EQ(second->polygon.texture, nullptr);
    EXPECT_EQ(second->polygon.hasColor, 0);
    EXPECT_EQ(second->polygon.alpha, 255);
    for (int k = 0; k < second->vertexCount; ++k) {
        EXPECT_EQ(second->polygon.texCoords[k].u, 0.0f);
        EXPECT_EQ(second->polygon.texCoords[k].v, 0.0f);
    }
}

TEST(AddDecalTest, PartnerGetsACopyWithItsOwnLightmapData)
{
    CTestPolygon target(kSquare);
    // The partner is the same outline seen from elsewhere: a mirror behind the target.
    CTestPolygon partner({{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}});
    target.polygon.decalSetIndex = 0;
    target.polygon.lightmapIndex = 0;
    // Different indices for host and partner, so data written with the wrong one lands in a set or
    // lightmap that is checked below.
    partner.polygon.decalSetIndex = 1;
    partner.polygon.lightmapIndex = 1;
    target.polygon.decalPartner = &partner.polygon;
    CTexture lightmapTextures[2];
    CTexture* lightmaps[2] = {&lightmapTextures[0], &lightmapTextures[1]};
    // Different texel densities, 2 and 1 per unit, give the two polygons different lightmap
    // mappings although their outlines match.
    target.polygon.BuildLightmap(target.Vertices(), lightmaps, 2.0f);
    partner.polygon.BuildLightmap(partner.Vertices(), lightmaps, 1.0f);

    CTexture picture;
    auto decal = MakeTemplate(Square(3, 4, 2), &picture);
    CDecalSet sets[2];
    CDecalSet partnerSets[2];
    target.polygon.AddDecal(decal->polygon, decal->Vertices(), target.Vertices(), sets, partnerSets);

    const CDecal* piece = sets[0].head.next;
    ASSERT_NE(piece, &sets[0].tail);
    // The copy goes into the second array under the partner's own decalSetIndex, here 1, and not
    // under the host's.
    const CDecal* copy = partnerSets[1].head.next;
    ASSERT_NE(copy, &partnerSets[1].tail);
    EXPECT_TRUE(sets[1].IsEmpty());
    EXPECT_TRUE(partnerSets[0].IsEmpty());
    EXPECT_EQ(piece->isCopy, 0);
    EXPECT_EQ(copy->isCopy, 1);
    EXPECT_EQ(copy->polygon.lightmapIndex, 1);
    EXPECT_EQ(copy->polygon.texture, &picture);
    ASSERT_EQ(copy->vertexCount, piece->vertexCount);
    for (int k = 0; k < copy->vertexCount; ++k) {
        const CVector& p = copy->vertices[k].position;
        EXPECT_EQ(p.x, piece->vertices[k].position.x);
        EXPECT_EQ(p.y, piece->vertices[k].position.y);
        EXPECT_EQ(copy->polygon.texCoords[k].u, piece->polygon.texCoords[k].u);
        // Recomputed with the partner's mapping: position and texture coordinates are shared with
        // the piece, lightmap coordinates are not.
        float u = 0, v = 0;
        partner.polygon.GetLightmapCoords(p, u, v);
        EXPECT_FLOAT_EQ(copy->polygon.lightmapCoords[k].u, u);
        EXPECT_FLOAT_EQ(copy->polygon.lightmapCoords[k].v, v);
    }
    // The host's and the partner's layouts differ, so the copy's coordinates do too.
    EXPECT_NE(copy->polygon.lightmapCoords[0].u, piece->polygon.lightmapCoords[0].u);

    // Without partner sets only the piece is added.
    target.polygon.AddDecal(decal->polygon, decal->Vertices(), target.Vertices(), sets, nullptr);
    // The copy is still the last entry of the partner's set, so the second call appended nothing
    // there.
    EXPECT_EQ(copy->next, &partnerSets[1].tail);
}

// Two separate reasons to add nothing: first the target has no decalSetIndex, then it has one but
// no sets are passed.
TEST(AddDecalTest, TargetsThatTakeNoDecalsAddNothing)
{
    CTestPolygon target(kSquare);
    auto decal = MakeTemplate(Square(5, 5, 2), nullptr);
    CDecalSet sets[1];
    target.polygon.AddDecal(decal->polygon, decal->Vertices(), target.Vertices(), sets, nullptr);
    EXPECT_TRUE(sets[0].IsEmpty());
    target.polygon.decalSetIndex = 0;
    target.polygon.AddDecal(decal->polygon, decal->Vertices(), target.Vertices(), nullptr, nullptr);
    EXPECT_TRUE(sets[0].IsEmpty());
}

// Each axis holds the change of its coordinate per unit of length: u grows by 1 over 4 units,
// hence 0.25. The point (2, 1) then gives u = 2 * 0.25 and v = 1 * 0.25.
TEST(TextureAxesTest, MappingFromThreeCorners)
{
    CTestPolygon p({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, {{0, 0}, {1, 0}, {1, 1}});
    p.polygon.ComputeTextureAxes(p.Vertices());
    EXPECT_NEAR(p.polygon.texOrigin.x, 0.0f, kExact);
    EXPECT_NEAR(p.polygon.texOrigin.y, 0.0f, kExact);
    EXPECT_NEAR(p.polygon.texAxisU.x, 0.25f, kExact);
    EXPECT_NEAR(p.polygon.texAxisU.y, 0.0f, kExact);
    EXPECT_NEAR(p.polygon.texAxisV.x, 0.0f, kExact);
    EXPECT_NEAR(p.polygon.texAxisV.y, 0.25f, kExact);
    float u = 0, v = 0;
    p.polygon.GetTexCoords(CVector(2, 1, 0), u, v);
    EXPECT_NEAR(u, 0.5f, kExact);
    EXPECT_NEAR(v, 0.25f, kExact);
}

TEST(TextureAxesTest, CornersGetBackTheirOwnCoordinates)
{
    // The demo wall's mapping: skewed and repeated, but exact at its corners.
    CTestPolygon wall({{5, 0, 0}, {20, 5, 0}, {25, 15, 0}, {15, 20, 0}, {0, 15, 0}},
                      {{0, 1}, {-1, 4}, {-3, 5}, {-4, 3}, {-3, 0}});
    wall.polygon.ComputeTextureAxes(wall.Vertices());
    // Three corners fix the whole mapping, here u = -y / 5 and v = x / 5, so corner 1 at (20, 5)
    // gives (-1, 4).
    for (int i = 0; i < 3; ++i) {
        float u = 0, v = 0;
        wall.polygon.GetTexCoords(wall.Corner(i), u, v);
        EXPECT_NEAR(u, wall.polygon.texCoords[i].u, kPointTolerance) << "corner " << i;
        EXPECT_NEAR(v, wall.polygon.texCoords[i].v, kPointTolerance) << "corner " << i;
    }
}

// The three texture points lie on one line, so v never changes and no axes can be solved for.
// ComputeTextureAxes then leaves the fields as they were.
TEST(TextureAxesTest, DegenerateCoordinatesKeepTheOldMapping)
{
    CTestPolygon p({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, {{0, 0}, {1, 0}, {2, 0}});
    // Nine different values, so a component copied to the wrong field would be noticed.
    p.polygon.texOrigin = CVector(1, 2, 3);
    p.polygon.texAxisU = CVector(4, 5, 6);
    p.polygon.texAxisV = CVector(7, 8, 9);
    p.polygon.ComputeTextureAxes(p.Vertices());
    EXPECT_EQ(p.polygon.texOrigin.x, 1.0f);
    EXPECT_EQ(p.polygon.texAxisU.y, 5.0f);
    EXPECT_EQ(p.polygon.texAxisV.z, 9.0f);
}

}  // namespace
