#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "GridCameras.h"
#include "PerPathTraversal.h"
#include "TestPortalMaps.h"
#include "ViewTrackingRenderer.h"
#include "geometry/Mesh.h"
#include "math/ObjectFrame.h"
#include "portal/Frustum.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"

namespace {

constexpr float kCell = 10.0f;
constexpr float kHeight = 10.0f;
// The reference gives up beyond this many walks (from a cell centre it explodes with
// the grid's size); cameras it cannot finish are not compared.
constexpr long long kReferenceWalkLimit = 4000;

// Records the sectors drawn outside mirrors.
class CSectorRecorder : public CViewTrackingRenderer {
public:
    explicit CSectorRecorder(const CPortalMap& map) : m_map(map)
    {
        for (int s = 0; s < map.sectorCount; ++s)
            m_index[map.GetSector(s)->polygons] = s;
    }
    std::vector<int> drawn;

    void DrawPolygons(const CPolygon* polygons, int, const CVertex*, const CColor*, int, CTexture**, CDecalSet*, bool,
                      CLightList*, CTexture*, const CObjectFrame*) override
    {
        const auto it = m_index.find(polygons);
        if (it != m_index.end() && m_map.mirrorDepth == 0)
            drawn.push_back(it->second);
    }

private:
    const CPortalMap& m_map;
    std::map<const CPolygon*, int> m_index;
};

struct GridCase {
    const char* name;
    int size;
    GridOpenings openings;
    int cameras;
};

class TraversalComparisonTest : public ::testing::TestWithParam<GridCase> {};

// Against the per-path traversal on seeded cameras: eyes at cell centres (in line with
// rows of lattice corners) and at generic points, level and tilted, both view volumes.
// The sectors drawn are those the per-path traversal reaches through windows that have
// area: every path also reaches sectors touched by the view only along a line of sight
// (through a lattice corner, or along an edge), which show on no pixel.
TEST_P(TraversalComparisonTest, DrawsTheSectorsEveryPathReaches)
{
    const GridCase& c = GetParam();
    CPortalMap map;
    BuildGridMap(map, c.size, c.size, kCell, kHeight, c.openings);
    CMesh nothing;
    map.avatar.mesh = &nothing;
    map.prop.mesh = &nothing;
    std::mt19937 random(1234u + unsigned(c.size) * 7u + unsigned(c.openings));
    CFrustum frustum;
    // Every path; and every path through windows with area.
    CPerPathTraversal every;
    CPerPathTraversal seen;
    int compared = 0;
    int lineOnly = 0;  // sectors every path reaches only along lines of sight without width
    for (int i = 0; i < c.cameras; ++i) {
        const GridCamera view = NextGridCamera(random, i, c.size, kCell, kHeight);
        const CObjectFrame& camera = view.frame;
        const CVector& eye = camera.position;
        int start = -1;
        for (int s = 0; s < map.sectorCount && start == -1; ++s)
            if (map.GetSector(s)->Contains(eye, map.vertices))
                start = s;
        for (const bool narrow : {false, true}) {
            ViewFrustum(frustum, camera, narrow);
            if (!every.Run(map, frustum, start, kReferenceWalkLimit) ||
                !seen.Run(map, frustum, start, kReferenceWalkLimit, true))
                continue;
            CSectorRecorder recorder(map);
            map.avatar.frame = camera;
            map.prop.frame = camera;
            recorder.ApplyCameraFrame(&camera);
            map.Render(&recorder, frustum, -1, true);
            std::vector<int> drawn = recorder.drawn;
            const size_t drawnCount = drawn.size();
            std::sort(drawn.begin(), drawn.end());
            EXPECT_EQ(std::unique(drawn.begin(), drawn.end()), drawn.end()) << "a sector drawn twice";
            const std::vector<int> all = every.DrawnSectors();
            ASSERT_EQ(drawn, seen.DrawnSectors())
                << "camera " << i << (narrow ? " narrow" : " wide") << " at " << eye.x << ", " << eye.y << ", "
                << eye.z << " yaw " << view.yaw << " pitch " << view.pitch;
            EXPECT_TRUE(std::includes(all.begin(), all.end(), drawn.begin(), drawn.end()));
            lineOnly += int(all.size() - drawn.size());
            if (c.openings == GridOpenings::All) {
                // Each cell is seen through at most the two openings that face the eye.
                EXPECT_LE(map.GetTraversalStats().walks, int(2 * drawnCount)) << "camera " << i;
            }
            ++compared;
        }
    }
    // Most cameras are compared: the reference finishes from every generic eye.
    EXPECT_GE(compared, c.cameras);
    RecordProperty("compared", compared);
    RecordProperty("sectors seen only along lines", lineOnly);
}

INSTANTIATE_TEST_SUITE_P(Portal, TraversalComparisonTest,
                         ::testing::Values(GridCase{"Open4", 4, GridOpenings::All, 60},
                                           GridCase{"Open7", 7, GridOpenings::All, 60},
                                           GridCase{"Open12", 12, GridOpenings::All, 80},
                                           GridCase{"Open16", 16, GridOpenings::All, 60},
                                           GridCase{"Pillars9", 9, GridOpenings::Pillars, 80},
                                           GridCase{"Pillars13", 13, GridOpenings::Pillars, 80},
                                           GridCase{"Corridors8", 8, GridOpenings::RowCorridors, 30}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

struct InPlaneCase {
    const char* name;
    CVector eye;  // in the plane of a row of inner walls
    float yaw;
    bool narrow;
    int walks;    // one walk per distinct view
};

class EyeInAWallPlaneTest : public ::testing::TestWithParam<InPlaneCase> {};

// With the eye in the plane of a row of walls the openings of that row face both ways, and
// their views reach sectors again that an earlier view has already been walked with: such
// a view is not walked again.
TEST_P(EyeInAWallPlaneTest, ViewsHeldByAWalkedViewAreNotWalkedAgain)
{
    const InPlaneCase& c = GetParam();
    CPortalMap map;
    BuildGridMap(map, 4, 4, kCell, kHeight);
    CMesh nothing;
    map.avatar.mesh = &nothing;
    map.prop.mesh = &nothing;
    const CObjectFrame camera = YawPitchCamera(c.eye, c.yaw, 0.0f);
    CFrustum frustum;
    ViewFrustum(frustum, camera, c.narrow);
    CSectorRecorder recorder(map);
    map.avatar.frame = camera;
    map.prop.frame = camera;
    recorder.ApplyCameraFrame(&camera);
    map.Render(&recorder, frustum, -1, true);
    EXPECT_LE(map.GetTraversalStats().walks, c.walks);
    std::vector<int> drawn = recorder.drawn;
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(std::unique(drawn.begin(), drawn.end()), drawn.end()) << "a sector drawn twice";
}

INSTANTIATE_TEST_SUITE_P(Portal, EyeInAWallPlaneTest,
                         ::testing::Values(InPlaneCase{"AcrossTheRows", CVector(10, 5, 5), 45.0f, false, 18},
                                           InPlaneCase{"AlongTheColumns", CVector(5, 5, 10), 45.0f, false, 18},
                                           InPlaneCase{"InnerPlaneWide", CVector(20, 5, 5), 30.0f, false, 15},
                                           InPlaneCase{"InnerPlaneNarrow", CVector(20, 5, 5), 15.0f, true, 14}),
                         [](const ::testing::TestParamInfo<InPlaneCase>& info) { return info.param.name; });

} // namespace
