// Generated portal maps drawn through the traversal with every sector in a flat colour of
// its own, against every sector drawn under the depth test alone: inside the view volume
// each pixel shows the same sector, so no sector the traversal leaves out shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "GridCameras.h"
#include "TestPortalMaps.h"
#include "geometry/Mesh.h"
#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "portal/Frustum.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"

namespace {

// Square, with a 90-degree field of view: the 45-degree view volume is the whole view and
// the narrow one the middle third, both bounded by pixel edges.
constexpr int kSize = 120;
constexpr float kFieldOfView = 90.0f;
constexpr float kFocal = 0.5f * float(kSize);  // pixels per unit of tangent
constexpr float kNear = 0.1f;                  // the renderer's near plane
constexpr float kCell = 10.0f;
constexpr float kHeight = 10.0f;
// Generic eyes keep this fraction of a cell from the walls, far beyond the near plane, so
// no wall is cut open in front of the eye.
constexpr float kWallMargin = 0.05f;
// Blue of every sector colour; the black clear is no sector.
constexpr uint8_t kSectorBlue = 200;
// A pixel whose centre lies this close (pixels) to the outline of a polygon of the sector
// shown there may show another sector in the traversal's frame: where a sector touches the
// view only along a line (an eye in line with lattice corners), the rasteriser can give a
// pixel centred on that line to the sector behind it, whose polygon reaches the pixel at a
// depth equal to the nearer one's but for rounding; the traversal rightly leaves such a
// sector out. Two steps of the rasteriser's snapping of corners to 1/256 of a pixel.
constexpr float kOnOutline = 1.0f / 128.0f;

CColor SectorColour(int sector)
{
    return CColor(uint8_t(8 + 16 * (sector & 15)), uint8_t(8 + 16 * ((sector >> 4) & 15)), kSectorBlue);
}

// The sector whose colour pixel p (RGBA) shows, or -1.
int SectorAt(const uint8_t* p) { return p[2] == kSectorBlue ? (p[0] >> 4) | ((p[1] >> 4) << 4) : -1; }

// Whether pixel (x, y) looks into the view volume: all of it for the wide one, the middle
// third (tangents below 1/3 both ways) for the narrow one.
bool InVolume(int x, int y, bool narrow)
{
    const int third = kSize / 3;
    return !narrow || (x >= third && x < kSize - third && y >= third && y < kSize - third);
}

// A point in camera coordinates (axis0 to the left, axis1 up, axis2 ahead) at its window
// position, as the renderer projects it (y from the bottom row).
void Project(const CVector& local, float& x, float& y)
{
    x = kFocal - local.x * kFocal / local.z;
    y = kFocal + local.y * kFocal / local.z;
}

// Distance from point p to the segment from a to b, all in pixels.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax;
    const float dy = by - ay;
    const float along = (px - ax) * dx + (py - ay) * dy;
    const float length2 = dx * dx + dy * dy;
    if (along <= 0.0f || length2 <= 0.0f)
        return std::hypot(px - ax, py - ay);
    if (along >= length2)
        return std::hypot(px - bx, py - by);
    return std::fabs((px - ax) * dy - (py - ay) * dx) / std::sqrt(length2);
}

// Distance in pixels from the centre of pixel (x, y) to the nearest projected edge of an
// enabled polygon of sector, edges cut at the near plane.
float OutlineDistance(const CPortalMap& map, int sector, const CObjectFrame& camera, int x, int y)
{
    const float cx = float(x) + 0.5f;
    const float cy = float(y) + 0.5f;
    float nearest = INFINITY;
    const CSector& s = *map.GetSector(sector);
    for (int i = 0; i < s.polygonCount; ++i) {
        const CPolygon& polygon = s.polygons[i];
        for (int k = 0; k < polygon.cornerCount && polygon.enabled; ++k) {
            CVector ends[2];
            for (int e = 0; e < 2; ++e) {
                const int corner = polygon.vertexIndices[(k + e) % polygon.cornerCount];
                const CVector d = map.vertices[corner].position.Subtract(camera.position);
                ends[e] = CVector(camera.axis0.Dot(d), camera.axis1.Dot(d), camera.axis2.Dot(d));
            }
            if (ends[0].z < kNear && ends[1].z < kNear)
                continue;
            for (int e = 0; e < 2; ++e) {
                const CVector& other = ends[1 - e];
                if (ends[e].z < kNear)
                    ends[e] = other.Add(ends[e].Subtract(other).Scale((other.z - kNear) / (other.z - ends[e].z)));
            }
            float ax, ay, bx, by;
            Project(ends[0], ax, ay);
            Project(ends[1], bx, by);
            nearest = std::fmin(nearest, SegmentDistance(cx, cy, ax, ay, bx, by));
        }
    }
    return nearest;
}

class PortalSectorCoverageTest : public ::testing::Test {
protected:
    CGlTestContext m_gl{kSize, kSize};
    CPortalMap m_map;
    CMesh m_nothing;  // both objects stay out of the pictures
    CFrustum m_frustum;
    int m_onOutline = 0;  // differing pixels tolerated so far

    void Build(int size, GridOpenings openings)
    {
        BuildGridMap(m_map, size, size, kCell, kHeight, openings);
        ColourSectors();
    }

    void ColourSectors()
    {
        ASSERT_LE(m_map.sectorCount, 256);
        for (int s = 0; s < m_map.sectorCount; ++s) {
            CSector& sector = *m_map.GetSector(s);
            for (int i = 0; i < sector.polygonCount; ++i)
                sector.GetPolygon(i)->color = SectorColour(s);
        }
        m_map.avatar.mesh = &m_nothing;
        m_map.prop.mesh = &m_nothing;
    }

    // Every sector under the depth test, without portals.
    std::vector<uint8_t> EverySector(const CObjectFrame& camera)
    {
        m_gl.Active().Clear(0);
        m_gl.SetCamera(camera, kFieldOfView);
        m_gl.Active().BeginScene();
        for (int s = 0; s < m_map.sectorCount; ++s)
            m_map.GetSector(s)->Draw(m_map.vertices, &m_gl.Renderer(), &m_map.lights);
        m_gl.Active().EndScene();
        return m_gl.ReadRgba();
    }

    // The map's own frame: the traversal from the eye's sector with the demo's volume.
    std::vector<uint8_t> Traversed(const CObjectFrame& camera, bool narrow)
    {
        m_map.avatar.frame = camera;
        m_map.prop.frame = camera;
        ViewFrustum(m_frustum, camera, narrow);
        m_gl.Active().Clear(0);
        m_gl.SetCamera(camera, kFieldOfView);
        m_gl.Active().BeginScene();
        m_map.Render(&m_gl.Renderer(), m_frustum, -1, true);
        m_gl.Active().EndScene();
        return m_gl.ReadRgba();
    }

    // The pixels of the view volume where the traversal's frame shows another sector than
    // every sector drawn does, but for those on the outline of the sector shown there (which
    // are counted in m_onOutline); described in text, empty when there are none.
    std::string Differences(const CObjectFrame& camera, bool narrow)
    {
        const std::vector<uint8_t> every = EverySector(camera);
        const std::vector<uint8_t> frame = Traversed(camera, narrow);
        std::ostringstream text;
        int count = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const size_t at = 4 * size_t(y * kSize + x);
                const int shown = SectorAt(&every[at]);
                const int drawn = SectorAt(&frame[at]);
                if (!InVolume(x, y, narrow) || shown == drawn)
                    continue;
                if (shown != -1 && OutlineDistance(m_map, shown, camera, x, y) <= kOnOutline) {
                    ++m_onOutline;
                    continue;
                }
                if (++count <= 6)
                    text << " (" << x << ", " << y << ") sector " << shown << " shows, frame has " << drawn << ";";
            }
        }
        if (count == 0)
            return std::string();
        const CVector& eye = camera.position;
        std::ostringstream head;
        head << count << " pixels differ, " << (narrow ? "narrow" : "wide") << " volume, eye " << eye.x << ", "
             << eye.y << ", " << eye.z << ":";
        return head.str() + text.str();
    }
};

struct GridCase {
    const char* name;
    int size;
    GridOpenings openings;
    int cameras;
};

class PortalSectorCoverageGridTest : public PortalSectorCoverageTest,
                                     public ::testing::WithParamInterface<GridCase> {};

// Seeded cameras at cell centres and generic points, both view volumes.
TEST_P(PortalSectorCoverageGridTest, EveryPixelShowsTheSectorOfEverySectorDrawn)
{
    const GridCase& c = GetParam();
    ASSERT_TRUE(m_gl.HasContext());
    Build(c.size, c.openings);
    std::mt19937 random(4321u + unsigned(c.size) * 11u + unsigned(c.openings));
    for (int i = 0; i < c.cameras; ++i) {
        const GridCamera view = NextGridCamera(random, i, c.size, kCell, kHeight, kWallMargin);
        for (const bool narrow : {false, true})
            EXPECT_EQ(Differences(view.frame, narrow), "")
                << "camera " << i << " yaw " << view.yaw << " pitch " << view.pitch;
    }
    RecordProperty("pixels on outlines", m_onOutline);
}

INSTANTIATE_TEST_SUITE_P(Portal, PortalSectorCoverageGridTest,
                         ::testing::Values(GridCase{"Open12", 12, GridOpenings::All, 32},
                                           GridCase{"Pillars10", 10, GridOpenings::Pillars, 24},
                                           GridCase{"Corridors6", 6, GridOpenings::RowCorridors, 16}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

struct CameraCase {
    const char* name;
    int size;
    GridOpenings openings;
    CVector eye;
    float yaw;
    float pitch;
    bool narrow;
};

class PortalSectorCoverageCameraTest : public PortalSectorCoverageTest,
                                       public ::testing::WithParamInterface<CameraCase> {};

// Views whose side planes pass close to rows of lattice corners, so that views through
// neighbouring openings merge into windows with corners straight but for rounding; each
// once lost a sector that shows on a dozen pixels or fewer.
TEST_P(PortalSectorCoverageCameraTest, EveryPixelShowsTheSectorOfEverySectorDrawn)
{
    const CameraCase& c = GetParam();
    ASSERT_TRUE(m_gl.HasContext());
    Build(c.size, c.openings);
    EXPECT_EQ(Differences(YawPitchCamera(c.eye, c.yaw, c.pitch), c.narrow), "");
}

INSTANTIATE_TEST_SUITE_P(
    Portal, PortalSectorCoverageCameraTest,
    ::testing::Values(
        CameraCase{"CellCentreNarrowAhead", 12, GridOpenings::All, CVector(105, 5, 5), 0.0f, -6.7127189636230469f,
                   true},
        CameraCase{"GenericNarrow", 12, GridOpenings::All,
                   CVector(50.275745391845703f, 8.5414466857910156f, 59.024776458740234f), 356.9263916015625f,
                   15.163612365722656f, true},
        CameraCase{"CellCentreNarrowBack", 16, GridOpenings::All, CVector(105, 5, 75), 180.0f,
                   21.82269287109375f, true},
        CameraCase{"GenericWide", 16, GridOpenings::All,
                   CVector(61.130146026611328f, 5.6109433174133301f, 144.22898864746094f), 165.30360412597656f,
                   13.166210174560547f, false}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return info.param.name; });

// From the middle of the pinwheel every arm is also seen through the arm before it, round
// the ring, so one arm is walked before all its views have come; the cell beyond that arm
// shows only through the view that comes last.
TEST_F(PortalSectorCoverageTest, PinwheelShowsTheCellBeyondEachArm)
{
    ASSERT_TRUE(m_gl.HasContext());
    BuildPinwheelMap(m_map, kCell, kHeight);
    ColourSectors();
    const CVector eyes[] = {CVector(15, 5, 15), CVector(12, 3, 17.5f), CVector(18, 7, 13)};
    for (const CVector& eye : eyes)
        for (int yaw = 0; yaw < 360; yaw += 30)
            for (const bool narrow : {false, true})
                EXPECT_EQ(Differences(YawPitchCamera(eye, float(yaw), 0.0f), narrow), "") << "yaw " << yaw;
}

} // namespace
