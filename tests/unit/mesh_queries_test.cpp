/*
 * Checks the ray and swept-sphere queries on meshes, first on small floors whose results can be
 * worked out by hand, then on random motions in the room model. The hand-made cases settle which
 * polygon wins, what a miss leaves in the outputs and when vertices are tested. For the room, a
 * separate double-precision reference copies the mesh and finds the first contact itself. Each
 * random start is filtered by that reference before the query runs, because its answer holds just
 * for spheres that begin clear of every surface.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "app/DemoModels.h"
#include "FaceMesh.h"
#include "geometry/Mesh.h"
#include "math/IndexList.h"
#include "physics/MeshQueries.h"

namespace {

constexpr float kTolerance = 1e-5f;
constexpr float kRadius = 3.0f;
// Start value for output vectors. It is far from unit length and from the expected hit points, so
// an output left unwritten fails the comparison.
const CVector kUntouched(-7.0f, -7.0f, -7.0f);

void ExpectVector(const CVector& actual, const CVector& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two 20 x 20 squares facing up, one at y = 0 and one at y = 5, in either order.
void BuildTwoFloors(CMesh& mesh, bool upperFirst)
{
    const float first = upperFirst ? 5.0f : 0.0f;
    const float second = upperFirst ? 0.0f : 5.0f;
    // The corner order makes both squares face up: (c0 - c1) x (c2 - c1) is (-20, 0, 0) x (0, 0,
    // 20) = (0, 400, 0).
    BuildFaceMesh(mesh,
                  {{-10, first, -10}, {10, first, -10}, {10, first, 10}, {-10, first, 10},
                   {-10, second, -10}, {10, second, -10}, {10, second, 10}, {-10, second, 10}},
                  {{0, 1, 2, 3}, {4, 5, 6, 7}});
}

class TwoFloorsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { BuildTwoFloors(mesh, GetParam()); }
    // A true parameter builds the upper floor first, so it is polygon 0; otherwise it is polygon
    // 1. Lower() is the mirror of this.
    const CPolygon* Upper() const { return &mesh.polygons[GetParam() ? 0 : 1]; }
    const CPolygon* Lower() const { return &mesh.polygons[GetParam() ? 1 : 0]; }
    CMesh mesh;
};

TEST_P(TwoFloorsTest, RayReportsTheNearerPolygonWhateverTheOrder)
{
    float fraction = 100;
    CVector hitPoint = kUntouched;
    CPolygon* hitPolygon = nullptr;
    ASSERT_TRUE(IntersectRayWithMesh(mesh.polygons, mesh.polygonCount, mesh.vertices, CVector(1, 10, 2),
                                     CVector(0, -1, 0), fraction, hitPoint, hitPolygon));
    // The fraction counts lengths of the direction vector and may exceed 1: from y = 10 down to y
    // = 5 with a step of 1 gives 5. The lower floor would give 10.
    EXPECT_FLOAT_EQ(fraction, 5.0f);
    ExpectVector(hitPoint, CVector(1, 5, 2));
    EXPECT_EQ(hitPolygon, Upper());
}

TEST_P(TwoFloorsTest, RaySkipsDisabledPolygons)
{
    // Disables the upper floor in either order, so the ray must pass through it and reach y = 0 at
    // fraction 10.
    mesh.polygons[GetParam() ? 0 : 1].enabled = 0;
    float fraction = 100;
    CVector hitPoint = kUntouched;
    CPolygon* hitPolygon = nullptr;
    ASSERT_TRUE(IntersectRayWithMesh(mesh.polygons, mesh.polygonCount, mesh.vertices, CVector(1, 10, 2),
                                     CVector(0, -1, 0), fraction, hitPoint, hitPolygon));
    EXPECT_FLOAT_EQ(fraction, 10.0f);
    EXPECT_EQ(hitPolygon, Lower());
}

TEST_P(TwoFloorsTest, SphereReportsTheEarlierFaceWhateverTheOrder)
{
    float fraction = 100;
    CVector normal = kUntouched;
    CPolygon* hitPolygon = nullptr;
    ASSERT_TRUE(SweepSphereAgainstMesh(mesh.polygons, mesh.polygonCount, mesh.vertices, mesh.vertexCount,
                                       CVector(0, 10, 0), CVector(0, -10, 0), kRadius, fraction, normal, hitPolygon,
                                       nullptr));
    // The face is touched when the centre is one radius above it, at y = 8, so the fraction is (10
    // - 8) / 10 = 0.2. The lower floor would be met at (10 - 3) / 10 = 0.7.
    EXPECT_FLOAT_EQ(fraction, 0.2f);
    ExpectVector(normal, CVector(0, 1, 0));
    EXPECT_EQ(hitPolygon, Upper());
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoFloorsTest, ::testing::Bool());

TEST(SweepSphereAgainstMesh, AmongEqualFractionsTheEarlierPolygonKeepsTheHit)
{
    CMesh mesh;
    // Both polygons are the same square. Starting the second at another corner keeps its winding,
    // so each is touched at (3.5 - 3) / 1 = 0.5 and a later equal fraction must not replace the
    // first hit.
    BuildFaceMesh(mesh, {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {{0, 1, 2, 3}, {1, 2, 3, 0}});
    float fraction = 100;
    CVector normal;
    CPolygon* hitPolygon = nullptr;
    ASSERT_TRUE(SweepSphereAgainstMesh(mesh.polygons, mesh.polygonCount, mesh.vertices, mesh.vertexCount,
                                       CVector(0, 3.5f, 0), CVector(0, -1, 0), kRadius, fraction, normal, hitPolygon,
                                       nullptr));
    EXPECT_EQ(hitPolygon, &mesh.polygons[0]);
}

// A floor square whose corner (10, 0, 10) is vertex 2, and a sphere falling past that
// corner, beyond both of its edges: only the vertex pass finds it, at fraction 0.75.
class CornerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildFaceMesh(mesh, {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {{0, 1, 2, 3}});
    }
    // The outputs go into the fixture's members and stay there after the call, so a test that
    // sweeps more than once has to reset them in between.
    bool Sweep(const CIndexList* list)
    {
        return SweepSphereAgainstMesh(mesh.polygons, mesh.polygonCount, mesh.vertices, mesh.vertexCount, kCentre,
                                      kDisplacement, kRadius, fraction, normal, hitPolygon, list);
    }
    // At fraction 0.75 the centre is (12, 1, 12), which is (2, 1, 2) from the corner: length 3,
    // the radius. The plane is touched earlier, at 0.25, but at (12, 0, 12), outside the square.
    const CVector kCentre{12, 4, 12};
    const CVector kDisplacement{0, -4, 0};
    CMesh mesh;
    float fraction = 100;
    CVector normal = kUntouched;
    CPolygon* hitPolygon = &mesh.polygons[0];
};

TEST_F(CornerTest, WithoutListEveryVertexIsACandidate)
{
    ASSERT_TRUE(Sweep(nullptr));
    EXPECT_FLOAT_EQ(fraction, 0.75f);
    ExpectVector(normal, CVector(2.0f / 3, 1.0f / 3, 2.0f / 3));
    // A vertex belongs to no single polygon, so a vertex hit returns true with a null polygon.
    // Callers must not read the null as a miss.
    EXPECT_EQ(hitPolygon, nullptr);
}

TEST_F(CornerTest, VerticesOfDisabledPolygonsAreStillCandidates)
{
    // The mesh's one polygon is switched off, yet the corner is still hit, since vertices are
    // tested from the vertex array without regard to the polygons using them.
    mesh.polygons[0].enabled = 0;
    ASSERT_TRUE(Sweep(nullptr));
    EXPECT_FLOAT_EQ(fraction, 0.75f);
}

struct CListCase {
    const char* name;
    std::vector<int> indices;
    bool hit;
};

TEST_F(CornerTest, WithListOnlyItsVerticesAreCandidates)
{
    // A null list means every vertex, while an empty list means none. The mesh has vertices 0 to
    // 3, so 4 is the first index past the end.
    const CListCase cases[] = {
        {"empty list: faces and edges only", {}, false},
        {"the corner's index", {2}, true},
        {"other corners only", {0, 1, 3}, false},
        {"indices out of range are skipped", {-1, 4, 1000}, false},
        {"the corner among others", {3, 2, 0}, true},
    };
    for (const CListCase& c : cases) {
        CIndexList list;
        for (int index : c.indices)
            list.NewNode(index, true);
        // Puts back the start values the previous case may have overwritten. The polygon starts
        // non-null so that the null written by a vertex hit can be told from a miss, which must
        // leave all of this unchanged.
        fraction = 100;
        hitPolygon = &mesh.polygons[0];
        EXPECT_EQ(Sweep(&list), c.hit) << c.name;
        EXPECT_EQ(fraction, c.hit ? 0.75f : 100.0f) << c.name;
        EXPECT_EQ(hitPolygon, c.hit ? nullptr : &mesh.polygons[0]) << c.name;
    }
}

TEST(SweepSphereAgainstMesh, AnyFaceHitKeepsTheVerticesUntested)
{
    // The same corner fall as above, with a small second floor below that the sphere
    // reaches later (0.875) than the corner (0.75): the face wins.
    CMesh mesh;
    // The lower floor is touched when the centre is at y = -2.5 + 3 = 0.5, so at (4 - 0.5) / 4 =
    // 0.875. The touch point (12, -2.5, 12) lies inside its edges.
    BuildFaceMesh(mesh,
                  {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10},
                   {11, -2.5f, 11}, {13, -2.5f, 11}, {13, -2.5f, 13}, {11, -2.5f, 13}},
                  {{0, 1, 2, 3}, {4, 5, 6, 7}});
    float fraction = 100;
    CVector normal;
    CPolygon* hitPolygon = nullptr;
    ASSERT_TRUE(SweepSphereAgainstMesh(mesh.polygons, mesh.polygonCount, mesh.vertices, mesh.vertexCount,
                                       CVector(12, 4, 12), CVector(0, -4, 0), kRadius, fraction, normal, hitPolygon,
                                       nullptr));
    EXPECT_FLOAT_EQ(fraction, 0.875f);
    EXPECT_EQ(hitPolygon, &mesh.polygons[1]);
}

// --- Reference check on the room ---

struct CPoint {
    double x, y, z;
};

CPoint P(const CVector& v) { return {v.x, v.y, v.z}; }
CPoint operator-(CPoint a, CPoint b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
CPoint operator+(CPoint a, CPoint b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
CPoint operator*(CPoint a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(CPoint a, CPoint b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
CPoint Cross(CPoint a, CPoint b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// Needs a non-zero vector, as it divides by the length.
CPoint Unit(CPoint a) { return a * (1.0 / std::sqrt(Dot(a, a))); }

// The values index the counters in the room test, so they must stay 0 to 3 unless that array and
// its loop change too.
enum class EFeature { kNone, kFace, kEdge, kVertex };

struct CContact {
    EFeature feature = EFeature::kNone;
    // Lies past the end of the motion, so the first contact found in [0, 1] replaces it. It also
    // keeps a miss clear of the later check for contacts near t = 1.
    double t = 2.0;
    CPoint normal{0, 0, 0};
    int polygon = -1;
};

// A plain statement of the first touch of a moving sphere with a mesh: the earliest
// time in [0, 1] at which the sphere meets any face (from its front), edge segment or
// vertex, for a start clear of every surface. Built in double precision from scratch.
class CReference {
public:
    explicit CReference(const CMesh& mesh)
    {
        for (int i = 0; i < mesh.polygonCount; ++i) {
            const CPolygon& polygon = mesh.polygons[i];
            Face face;
            for (int c = 0; c < polygon.cornerCount; ++c)
                face.corners.push_back(P(mesh.vertices[polygon.vertexIndices[c]].position));
            const CPoint& a = face.corners[0];
            // The first three corners must not lie on one line, or the cross product is zero and
            // has no direction. The order of the operands has to match the winding, since the
            // normal decides which side is the front.
            face.normal = Unit(Cross(a - face.corners[1], face.corners[2] - face.corners[1]));
            m_faces.push_back(face);
        }
        for (int v = 0; v < mesh.vertexCount; ++v)
            m_vertices.push_back(P(mesh.vertices[v].position));
    }

    // Distance from p to the nearest point of any polygon.
    double Clearance(CPoint p) const
    {
        double best = 1e30;
        for (const Face& face : m_faces) {
            const double d = Dot(p - face.corners[0], face.normal);
            // The distance to the plane counts just when the foot of the perpendicular is inside
            // the polygon. Otherwise the nearest point is on an edge, which the loop below covers.
            if (Inside(face, p - face.normal * d))
                best = std::min(best, std::fabs(d));
            for (size_t c = 0; c < face.corners.size(); ++c) {
                const CPoint a = face.corners[c];
                const CPoint b = face.corners[(c + 1) % face.corners.size()];
                // Clamping keeps the nearest point on the segment, so corners need no pass of
                // their own. For an edge from (0, 0, 0) to (10, 0, 0) and p = (13, 4, 0), 1.3
                // becomes 1 and the distance is 5.
                const double s = std::clamp(Dot(p - a, b - a) / Dot(b - a, b - a), 0.0, 1.0);
                const CPoint q = p - (a + (b - a) * s);
                best = std::min(best, std::sqrt(Dot(q, q)));
            }
        }
        return best;
    }

    CContact FirstContact(CPoint c, CPoint d, double r) const
    {
        // Faces, edges and vertices compete for one result, and a contact must be strictly earlier
        // to replace it. On a tie the one tested first stays, so vertices, tested last, lose to
        // the others.
        CContact best;
        for (size_t i = 0; i < m_faces.size(); ++i) {
            const Face& face = m_faces[i];
            const double d0 = Dot(c - face.corners[0], face.normal);
            const double dn = Dot(d, face.normal);
            // The sphere must start wholly in front of the plane and move against the normal. This
            // also keeps the division below away from zero.
            if (d0 > r && dn < 0) {
                const double t = (r - d0) / dn;
                // The touch point is the centre at time t moved back one radius along the normal.
                // A plane touched outside the polygon is no face contact.
                if (t <= 1 && t < best.t && Inside(face, c + d * t - face.normal * r))
                    best = {EFeature::kFace, t, face.normal, static_cast<int>(i)};
            }
            for (size_t k = 0; k < face.corners.size(); ++k)
                Edge(face.corners[k], face.corners[(k + 1) % face.corners.size()], c, d, r, best);
        }
        for (const CPoint& q : m_vertices) {
            double t;
            if (EntryTime(c - q, d, r, t) && t < best.t)
                best = {EFeature::kVertex, t, Unit(c + d * t - q), -1};
        }
        return best;
    }

    // The face contact's touch point lies at least margin inside the polygon's edges.
    bool TouchesAwayFromEdges(const CContact& contact, CPoint c, CPoint d, double r, double margin) const
    {
        // Call this for face contacts alone: the others carry polygon -1, which is no valid index.
        const Face& face = m_faces[static_cast<size_t>(contact.polygon)];
        return Inside(face, c + d * contact.t - face.normal * r, margin);
    }

private:
    struct Face {
        std::vector<CPoint> corners;
        CPoint normal;
    };

    // p lies inside the face, at least margin away from every edge line.
    static bool Inside(const Face& face, CPoint p, double margin = 0)
    {
        for (size_t k = 0; k < face.corners.size(); ++k) {
            const CPoint a = face.corners[k];
            const CPoint b = face.corners[(k + 1) % face.corners.size()];
            // The cross product points into the polygon, so the dot product is the distance
            // inwards from this edge line. For the edge (-10, 0, -10) to (10, 0, -10) with normal
            // +y it points to +z. The test holds for convex polygons; with margin 0 a point on the
            // edge counts as inside.
            if (Dot(p - a, Unit(Cross(b - a, face.normal))) < margin)
                return false;
        }
        return true;
    }

    // Earliest t in [0, 1] with |offset + d t| = r, for |offset| > r.
    static bool EntryTime(CPoint offset, CPoint d, double r, double& t)
    {
        // Solves |offset + d t|² = r² as a quadratic. For the corner case above, offset (2, 4, 2)
        // and d (0, -4, 0) give a = 16, b = -32, c = 15 and a root of 8, so t = (32 - 8) / 32 =
        // 0.75.
        const double a = Dot(d, d);
        const double b = 2 * Dot(offset, d);
        const double c = Dot(offset, offset) - r * r;
        const double disc = b * b - 4 * a * c;
        // Without motion there is no entry, and the division by 2a would fail. A negative
        // discriminant means the path passes by at more than r.
        if (a == 0 || disc < 0)
            return false;
        // The smaller root is where the sphere arrives; the larger one is where it leaves. t is
        // written even when it is out of range, so callers must look at the result first.
        t = (-b - std::sqrt(disc)) / (2 * a);
        return t >= 0 && t <= 1;
    }

    static void Edge(CPoint a, CPoint b, CPoint c, CPoint d, double r, CContact& best)
    {
        const CPoint u = Unit(b - a);
        const double length = std::sqrt(Dot(b - a, b - a));
        // Taking out the parts along the edge turns the problem into a point entering a circle
        // around the edge's endless line. Motion parallel to the edge leaves no motion here and so
        // gives no contact.
        const CPoint offset = (c - a) - u * Dot(c - a, u);
        const CPoint motion = d - u * Dot(d, u);
        double t;
        if (!EntryTime(offset, motion, r, t) || t >= best.t)
            return;
        const CPoint at = c + d * t;
        const double s = Dot(at - a, u);
        // The line was treated as endless, so contacts past either end are dropped and left to the
        // vertex pass. In the corner case, the edge from (10, 0, -10) to (10, 0, 10) is met at
        // about 0.44, but with s = 22 on a length of 20.
        if (s < 0 || s > length)
            return;
        best = {EFeature::kEdge, t, Unit(at - (a + u * s)), -1};
    }

    // Kept in the order of the mesh's polygons, so a contact's polygon number also indexes the
    // mesh.
    std::vector<Face> m_faces;
    std::vector<CPoint> m_vertices;
};

TEST(SweepSphereAgainstMesh, AgreesWithAPlainReferenceInTheRoom)
{
    CMesh room;
    BuildRoomModel(room);
    const CReference reference(room);

    // Contacts are compared only where the reference gives the same feature kind and
    // hit/miss for slightly smaller and larger spheres, away from the end of the motion:
    // elsewhere float and double may legitimately choose differently.
    constexpr double kRadiusMargin = 1e-3;
    constexpr double kStartMargin = 0.05;
    // A face touched this close to a ridge is touched by the ridge too within float resolution.
    constexpr double kEdgeMargin = 0.05;
    constexpr float kFractionTolerance = 1e-4f;
    constexpr float kNormalTolerance = 1e-3f;
    constexpr int kSamples = 20000;
    constexpr int kRoomWalls = 6;  // polygons 0-5; the pyramid's faces follow
    constexpr int kApex = 8;       // the pyramid's apex; its four base corners follow

    // A fixed seed repeats the same samples on each run with one standard library. The
    // distributions' algorithms are left to the library, so another may draw other samples.
    std::mt19937 random(20261221);
    // z uses this range as it is. x and y are scaled by 2/3 and shifted by 16.7, giving about -50
    // to 50.
    std::uniform_real_distribution<float> coordinate(-50.0f, 100.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> length(0.5f, 60.0f);
    std::uniform_real_distribution<float> share(0.0f, 1.0f);
    const auto randomDirection = [&]() {
        CVector v(0, 0, 0);
        // The zero start vector makes the first Normalize fail, which forces a draw. The loop ends
        // once a drawn vector has been normalised, so the result has unit length.
        while (!v.Normalize())
            v = CVector(unit(random), unit(random), unit(random));
        return v;
    };
    // Counts compared samples per feature kind. The closing check wants more than 20 of each, so
    // filters that reject too much cannot let the test pass unnoticed.
    int compared[4] = {};
    for (int sample = 0; sample < kSamples; ++sample) {
        CVector centre;
        CVector displacement;
        if (sample % 2 == 0) {
            // Anywhere in the room, in any direction.
            centre = CVector(coordinate(random) * 2.0f / 3.0f - 16.7f, coordinate(random) * 2.0f / 3.0f - 16.7f,
                             coordinate(random));
            displacement = randomDirection().Scale(length(random));
        } else {
            // Aimed near the apex or a point of one of the four ridges running down from it.
            const CVector& apex = room.vertices[kApex].position;
            const CVector& foot = room.vertices[kApex + 1 + sample / 2 % 4].position;
            // A scale of 0 puts the target on the apex itself, for samples 1, 5, 9 and so on. The
            // other odd samples take a random point between apex and foot.
            const CVector target = apex.Add(foot.Subtract(apex).Scale(sample % 4 == 1 ? 0.0f : share(random)));
            centre = target.Add(randomDirection().Scale(kRadius + 12.0f * share(random)));
            // The aim point is up to 4 from the target, more than the radius of 3, so near misses
            // occur as well as hits.
            const CVector aim = target.Add(randomDirection().Scale(4.0f * share(random)));
            // One to two times the way to the aim point, so the centre gets at least that far if
            // nothing stops it.
            displacement = aim.Subtract(centre).Scale(1.0f + share(random));
        }
        const CPoint c = P(centre);
        // Inside the room (in front of the six walls), outside the pyramid (in front of
        // one of its faces at least), clear of every surface.
        bool inRoom = true;
        bool outsidePyramid = false;
        for (int i = 0; i < room.polygonCount; ++i) {
            const CPolygon& polygon = room.polygons[i];
            const bool inFront =
                Dot(c - P(room.vertices[polygon.vertexIndices[0]].position), P(polygon.normal)) > 0;
            if (i < kRoomWalls)
                inRoom = inRoom && inFront;
            else
                outsidePyramid = outsidePyramid || inFront;
        }
        // The reference needs a start clear of every surface. The extra 0.05 keeps the float query
        // from seeing a barely clear start as touching.
        if (!inRoom || !outsidePyramid || reference.Clearance(c) <= kRadius + kStartMargin)
            continue;

        const CContact expected = reference.FirstContact(c, P(displacement), kRadius);
        const CContact smaller = reference.FirstContact(c, P(displacement), kRadius - kRadiusMargin);
        const CContact larger = reference.FirstContact(c, P(displacement), kRadius + kRadiusMargin);
        // A changed kind at radius 2.999 or 3.001 means rounding could decide the feature.
        // Contacts near t = 1 are dropped because hit or miss would hang on the last digits; a
        // miss has t = 2 and passes.
        if (smaller.feature != expected.feature || larger.feature != expected.feature ||
            std::fabs(expected.t - 1.0) < 1e-3 || std::fabs(larger.t - 1.0) < 1e-3 || std::fabs(smaller.t - 1.0) < 1e-3)
            continue;

        float fraction = 100;
        CVector normal = kUntouched;
        CPolygon* hitPolygon = nullptr;
        const bool hit = SweepSphereAgainstMesh(room.polygons, room.polygonCount, room.vertices, room.vertexCount,
                                                centre, displacement, kRadius, fraction, normal, hitPolygon, nullptr);
        ++compared[static_cast<int>(expected.feature)];
        SCOPED_TRACE(testing::Message() << "sample " << sample << ": centre " << c.x << " " << c.y << " " << c.z
                                        << ", displacement " << displacement.x << " " << displacement.y << " "
                                        << displacement.z << ", expected feature " << int(expected.feature)
                                        << " at " << expected.t);
        switch (expected.feature) {
        case EFeature::kNone:
            EXPECT_FALSE(hit);
            break;
        case EFeature::kFace:
        case EFeature::kEdge:
            ASSERT_TRUE(hit);
            EXPECT_NEAR(fraction, expected.t, kFractionTolerance);
            ExpectVector(normal, CVector(float(expected.normal.x), float(expected.normal.y), float(expected.normal.z)),
                         kNormalTolerance);
            // The query names a polygon for an edge hit too, although the reference gives none for
            // edges.
            ASSERT_NE(hitPolygon, nullptr);
            // At a ridge two faces touch together; either may keep the hit.
            if (expected.feature == EFeature::kFace &&
                reference.TouchesAwayFromEdges(expected, c, P(displacement), kRadius, kEdgeMargin)) {
                EXPECT_EQ(hitPolygon, &room.polygons[expected.polygon]);
            }
            break;
        case EFeature::kVertex:
            // A face or edge met later in the same motion takes precedence over a vertex.
            ASSERT_TRUE(hit);
            // A null polygon shows that the hit came from the vertices, so the fraction must
            // match. Otherwise a face or edge was reported, and all that is required is that it
            // does not come before the reference's first contact.
            if (hitPolygon == nullptr) {
                EXPECT_NEAR(fraction, expected.t, kFractionTolerance);
            } else {
                EXPECT_GT(fraction, expected.t - kFractionTolerance);
            }
            break;
        }
    }
    // The sample reaches every kind of feature.
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_GT(compared[kind], 20) << "feature kind " << kind;
}

}  // namespace
