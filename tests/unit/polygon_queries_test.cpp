/*
 * Tests the collision queries of a polygon and of a single point: containment, ray hits and swept
 * spheres. Most tests walk a table against one 20 x 20 square and hand each query a fraction that
 * is both the upper limit for a hit and its output. A hit must lower the fraction and fill the
 * output vector, and a miss must leave both alone, which lets a caller run one query after another
 * and keep the nearest contact. The last tests pin down how far a sphere may already overlap and
 * still count as touching.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FaceMesh.h"
#include "geometry/Mesh.h"
#include "physics/QueryTolerances.h"

namespace {

constexpr float kTolerance = 1e-5f;
constexpr float kRadius = 3.0f;
// Preset in the output vectors; a miss must leave it in place. No expected point or normal equals
// it.
const CVector kUntouched(-7.0f, -7.0f, -7.0f);

void ExpectVector(const CVector& actual, const CVector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// A 20 x 20 square in the plane y = 0, facing up (or down when flipped).
struct CSquareFixture {
    CMesh mesh;
    // Flipping reverses the winding by mirroring z, so the same area is covered but the front side
    // changes.
    explicit CSquareFixture(bool facingDown = false)
    {
        if (facingDown)
            BuildFaceMesh(mesh, {{-10, 0, 10}, {10, 0, 10}, {10, 0, -10}, {-10, 0, -10}}, {{0, 1, 2, 3}});
        else
            BuildFaceMesh(mesh, {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {{0, 1, 2, 3}});
    }
    const CPolygon& Square() const { return mesh.polygons[0]; }
};

// --- ContainsPoint ---

struct CContainsCase {
    const char* name;
    CVector point;
    bool inside;
};

// Height over the plane is ignored: (2, 50, -3) counts as inside because only its position across
// the area matters. Borders belong to the area, while 0.01 beyond them does not.
const CContainsCase kContainsCases[] = {
    {"centre", {0, 0, 0}, true},
    {"corner", {10, 0, 10}, true},
    {"other corner", {-10, 0, -10}, true},
    {"on an edge", {10, 0, 3}, true},
    {"on another edge", {-4, 0, -10}, true},
    {"above the area", {2, 50, -3}, true},
    {"just outside an edge", {10.01f, 0, 0}, false},
    {"just outside another", {0, 0, -10.01f}, false},
    {"beyond a corner", {11, 0, 11}, false},
};

// The parameter is the facingDown flag of the fixture.
class ContainsPointTest : public ::testing::TestWithParam<bool> {};

TEST_P(ContainsPointTest, CornersAndEdgesCountAsInsideWhicheverTheWinding)
{
    const CSquareFixture fixture(GetParam());
    for (const CContainsCase& c : kContainsCases)
        EXPECT_EQ(fixture.Square().ContainsPoint(c.point, fixture.mesh.vertices), c.inside) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Windings, ContainsPointTest, ::testing::Bool());

TEST(PolygonQueries, PolygonsWithoutAreaAreNeverHit)
{
    // A segment and an empty polygon: no corner triple, so no face and no complete edges.
    CMesh mesh;
    // One polygon has two corners and the other has none, so the loop covers both with the same
    // queries.
    BuildFaceMesh(mesh, {{0, 0, 0}, {2, 0, 0}}, {{0, 1}, {}});
    for (int i = 0; i < mesh.polygonCount; ++i) {
        const CPolygon& polygon = mesh.polygons[i];
        EXPECT_FALSE(polygon.ContainsPoint(CVector(1, 0, 0), mesh.vertices)) << i;
        float fraction = 100;
        CVector out = kUntouched;
        EXPECT_FALSE(polygon.IntersectRay(CVector(1, 1, 0), CVector(0, -1, 0), fraction, mesh.vertices, out)) << i;
        EXPECT_FALSE(polygon.SweepSphere(CVector(1, 4, 0), CVector(0, -4, 0), kRadius, fraction, mesh.vertices, out))
            << i;
        EXPECT_EQ(fraction, 100.0f) << i;
    }
}

// --- IntersectRay ---

struct CRayCase {
    const char* name;
    CVector origin;
    CVector direction;
    // Upper limit passed in. A hit has to lie strictly below it.
    float fraction;
    bool hit;
    // Expected fraction of a hit, counted in lengths of direction, which need not be a unit
    // vector.
    float t;
};

// The slanted ray falls 2 per unit from y = 4, so it lands at t = 2. The nearly parallel one would
// cross the plane at t = 2 inside the square, yet is refused because its slope is too small. A NaN
// origin makes comparisons false, so it must end as a miss and not slip through a rejection test.
const CRayCase kRayCases[] = {
    {"straight down onto the front", {1, 10, 2}, {0, -1, 0}, 100, true, 10},
    {"slanted onto the front", {0, 4, 0}, {0.5f, -2, 0}, 100, true, 2},
    {"from behind", {1, -10, 2}, {0, 1, 0}, 100, false, 0},
    {"parallel in the plane", {-20, 0, 0}, {1, 0, 0}, 100, false, 0},
    {"parallel above", {-20, 1, 0}, {1, 0, 0}, 100, false, 0},
    {"nearly parallel", {-5, 1e-7f, 0}, {1, -5e-8f, 0}, 100, false, 0},
    {"pointing away below", {0, -1, 0}, {0, -1, 0}, 100, false, 0},
    {"outside the area", {11, 10, 0}, {0, -1, 0}, 100, false, 0},
    {"hit exactly at the incoming fraction", {1, 10, 2}, {0, -1, 0}, 10, false, 0},
    {"hit just below the incoming fraction", {1, 10, 2}, {0, -1, 0}, 10.001f, true, 10},
    {"origin in the plane", {3, 0, 3}, {0, -1, 0}, 100, true, 0},
    {"origin not a number", {std::numeric_limits<float>::quiet_NaN(), 10, 0}, {0, -1, 0}, 100, false, 0},
};

TEST(IntersectRay, CaseTable)
{
    const CSquareFixture fixture;
    for (const CRayCase& c : kRayCases) {
        // A copy, since the query overwrites it and the table value is still needed for the check
        // after a miss.
        float fraction = c.fraction;
        CVector hitPoint = kUntouched;
        const bool hit = fixture.Square().IntersectRay(c.origin, c.direction, fraction, fixture.mesh.vertices, hitPoint);
        ASSERT_EQ(hit, c.hit) << c.name;
        if (hit) {
            EXPECT_FLOAT_EQ(fraction, c.t) << c.name;
            ExpectVector(hitPoint, c.origin.Add(c.direction.Scale(c.t)));
            EXPECT_NEAR(hitPoint.y, 0.0f, kTolerance) << c.name;
        } else {
            EXPECT_EQ(fraction, c.fraction) << c.name;
            ExpectVector(hitPoint, kUntouched);
        }
    }
}

// --- SweepSphere ---

struct CSweepCase {
    const char* name;
    CVector centre;
    CVector displacement;
    // Upper limit passed in. Even at 100 a contact beyond the end of the step, t = 1, is a miss.
    float fraction;
    bool hit;
    float t;
    CVector normal;
};

// The edge at x = 10 is met when the centre, moving down from (12, 4), is 3 from (10, 0).
const float kEdgeT = (4.0f - std::sqrt(5.0f)) / 4.0f;
// At contact the centre is 2 beside the edge and sqrt(5) above it. 4 + 5 = 9 is the squared
// radius, so dividing by 3 gives a unit normal.
const CVector kEdgeNormal(2.0f / 3.0f, std::sqrt(5.0f) / 3.0f, 0.0f);

const CSweepCase kSweepCases[] = {
    {"dropped onto the middle", {0, 3.5f, 0}, {0, -1, 0}, 100, true, 0.5f, {0, 1, 0}},
    {"slanted onto the face", {0, 5, 0}, {4, -4, 2}, 100, true, 0.5f, {0, 1, 0}},
    {"hit at the incoming fraction", {0, 3.5f, 0}, {0, -1, 0}, 0.5f, false, 0, {}},
    {"moving away", {0, 3.5f, 0}, {0, 1, 0}, 100, false, 0, {}},
    {"from behind", {0, -3.5f, 0}, {0, 1, 0}, 100, false, 0, {}},
    {"too short to reach", {0, 5, 0}, {0, -1, 0}, 100, false, 0, {}},
    // Sweeping through the face and across both side edges, but parallel to the plane.
    {"parallel to the plane", {-15, 2.9f, 0}, {30, 0, 0}, 100, false, 0, {}},
    {"nearly parallel", {-15, 2.9f, 0}, {30, -0.000009f, 0}, 100, false, 0, {}},
    {"just outside a side: edge", {12, 4, 0}, {0, -4, 0}, 100, true, kEdgeT, kEdgeNormal},
    {"edge, mirrored side", {-12, 4, 5}, {0, -4, 0}, 100, true, kEdgeT, {-kEdgeNormal.x, kEdgeNormal.y, 0}},
    {"edge line beyond a corner", {12, 4, 12}, {0, -4, 0}, 100, false, 0, {}},
    {"edge line beyond the other end", {12, 4, -12.5f}, {0, -4, 0}, 100, false, 0, {}},
    {"touching at the start", {0, 3, 0}, {0, -1, 0}, 100, true, 0, {0, 1, 0}},
    {"penetrating by 0.001", {0, 2.999f, 0}, {0, -1, 0}, 100, true, -0.001f, {0, 1, 0}},
    {"penetrating by 0.0029", {0, 2.9971f, 0}, {0, -1, 0}, 100, true, -0.0029f, {0, 1, 0}},
    {"penetrating by 0.0031", {0, 2.9969f, 0}, {0, -1, 0}, 100, false, 0, {}},
    {"penetrating by 0.005 over a step of 2", {0, 2.995f, 0}, {0, -2, 0}, 100, true, -0.0025f, {0, 1, 0}},
};

TEST(SweepSphere, CaseTable)
{
    const CSquareFixture fixture;
    for (const CSweepCase& c : kSweepCases) {
        float fraction = c.fraction;
        CVector normal = kUntouched;
        const bool hit =
            fixture.Square().SweepSphere(c.centre, c.displacement, kRadius, fraction, fixture.mesh.vertices, normal);
        ASSERT_EQ(hit, c.hit) << c.name;
        if (hit) {
            // Tight enough to tell the small negative fractions of the overlapping cases from 0.
            EXPECT_NEAR(fraction, c.t, 2e-6f) << c.name;
            ExpectVector(normal, c.normal);
        } else {
            EXPECT_EQ(fraction, c.fraction) << c.name;
            ExpectVector(normal, kUntouched);
        }
    }
}

TEST(SweepSphere, EdgeNormalIsPerpendicularToTheEdgeAndPointsAtTheCentre)
{
    const CSquareFixture fixture;
    const CVector centre(3, 5, 13);
    // The centre is 3 above the plane at t = 0.4, but at z = 12.2 it is still outside the square.
    // The contact is therefore with the edge at z = 10, later, at about t = 0.54.
    const CVector displacement(0, -5, -2);
    float fraction = 100;
    CVector normal = kUntouched;
    ASSERT_TRUE(fixture.Square().SweepSphere(centre, displacement, kRadius, fraction, fixture.mesh.vertices, normal));
    EXPECT_NEAR(normal.x, 0.0f, kTolerance);  // the edge runs along x at z = 10
    EXPECT_NEAR(normal.LengthSquared(), 1.0f, kTolerance);
    const CVector atContact = centre.Add(displacement.Scale(fraction));
    // The nearest point of the edge has the same x as the centre, so this vector has the length of
    // the radius and the direction of the normal.
    const CVector fromEdge(0.0f, atContact.y, atContact.z - 10.0f);
    EXPECT_NEAR(fromEdge.LengthSquared(), kRadius * kRadius, 1e-4f);
    ExpectVector(normal, fromEdge.Scale(1.0f / kRadius));
}

// --- SweepSphereAgainstPoint ---

struct CPointCase {
    const char* name;
    CVector point;
    CVector centre;
    CVector displacement;
    bool hit;
    float t;
    CVector normal;
};

// The path meets the point's surrounding sphere at an entry and an exit root. With the point 1
// ahead and a step of 4 the entry is (1 - 3) / 4 = -0.5, too far back, so the exit (1 + 3) / 4 = 1
// is used and the normal points from the point to the centre, now ahead of it. With a step of 2
// the exit is at 2, out of reach.
const CPointCase kPointCases[] = {
    {"zero displacement", {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, false, 0, {}},
    {"tiny displacement", {0, 0, 1}, {0, 0, 0}, {0, 0, 3e-6f}, false, 0, {}},
    {"in the path 2r ahead, step 2r", {0, 0, 6}, {0, 0, 0}, {0, 0, 6}, true, 0.5f, {0, 0, -1}},
    {"moving away", {0, 0, -6}, {0, 0, 0}, {0, 0, 6}, false, 0, {}},
    {"passing wide", {4, 0, 3}, {0, 0, 0}, {0, 0, 6}, false, 0, {}},
    {"out of reach", {0, 0, 10}, {0, 0, 0}, {0, 0, 6}, false, 0, {}},
    {"reached at the end", {0, 0, 9}, {0, 0, 0}, {0, 0, 6}, true, 1.0f, {0, 0, -1}},
    {"off-axis entry", {0, 3, 6}, {0, 0, 0}, {0, 0, 6}, true, 1.0f, {0, -1, 0}},
    {"inside within the slack", {0, 0, 2.999f}, {0, 0, 0}, {0, 0, 1}, true, -0.001f, {0, 0, -1}},
    {"inside deeper: exit root", {0, 0, 1}, {0, 0, 0}, {0, 0, 4}, true, 1.0f, {0, 0, 1}},
    {"inside deeper, exit out of reach", {0, 0, 1}, {0, 0, 0}, {0, 0, 2}, false, 0, {}},
    {"grazing sideways", {3, 0, 0}, {0, 0, 0}, {0, 0, 5}, true, 0, {-1, 0, 0}},
};

TEST(SweepSphereAgainstPoint, CaseTable)
{
    for (const CPointCase& c : kPointCases) {
        float fraction = 100;
        CVector normal = kUntouched;
        const bool hit = c.point.SweepSphereAgainstPoint(c.centre, c.displacement, kRadius, fraction, normal);
        ASSERT_EQ(hit, c.hit) << c.name;
        if (hit) {
            EXPECT_NEAR(fraction, c.t, 2e-6f) << c.name;
            ExpectVector(normal, c.normal);
        } else {
            EXPECT_EQ(fraction, 100.0f) << c.name;
            ExpectVector(normal, kUntouched);
        }
    }
}

TEST(SweepSphereAgainstPoint, ContactMustLieBelowTheIncomingFraction)
{
    const CVector point(0, 0, 6);
    // The contact is at (6 - 3) / 6 = 0.5, so a limit equal to it is refused just like a smaller
    // one.
    for (float incoming : {0.5f, 0.25f}) {
        float fraction = incoming;
        CVector normal = kUntouched;
        EXPECT_FALSE(point.SweepSphereAgainstPoint(CVector(0, 0, 0), CVector(0, 0, 6), kRadius, fraction, normal));
        EXPECT_EQ(fraction, incoming);
    }
    float fraction = 0.5001f;
    CVector normal;
    EXPECT_TRUE(point.SweepSphereAgainstPoint(CVector(0, 0, 0), CVector(0, 0, 6), kRadius, fraction, normal));
    EXPECT_FLOAT_EQ(fraction, 0.5f);
}

TEST(SweepSphereAgainstPoint, SlackScalesWithTheRadius)
{
    // Entry at -0.0009 x r is accepted, at -0.0011 x r it is not, for several radii (the
    // exit root lies beyond the unit step in every case).
    for (float radius : {0.75f, 3.0f, 10.0f}) {
        const CVector centre(0, 0, 0);
        const CVector displacement(0, 0, 1);
        for (float depth : {0.0009f, 0.0011f}) {
            // With a unit step the entry lies at -depth * radius. At radius 10 an overlap of 0.009
            // is accepted, though at radius 0.75 even 0.000825 is too much.
            const CVector point(0, 0, radius - depth * radius);
            float fraction = 100;
            CVector normal;
            const bool hit = point.SweepSphereAgainstPoint(centre, displacement, radius, fraction, normal);
            EXPECT_EQ(hit, depth < kSphereContactSlack) << radius << " " << depth;
        }
    }
}

}  // namespace
