// The demos seen on the screen: a ball launched by a click ("Click Screen"), decals placed
// and cleared on the wall ("Decals"), walking and placing a decal in "Portal Map", and
// the two turning cubes of "Spin Cube".
#include <cmath>
#include <functional>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "Deadline.h"
#include "GuiTest.h"
#include "ScreenPatch.h"
#include "XInput.h"

namespace {

constexpr int kView = 1017;
constexpr int kStop = 1019;
constexpr int kSpinCube = 1022;
constexpr int kInfo = 1023;
constexpr int kClickScreen = 1025;
constexpr int kDecals = 1026;
constexpr int kDebug = 1027;
constexpr int kPortalMap = 1042;
constexpr int kLight1 = 1043;

constexpr const char* kClickScreenInfo =
    "Click anywhere on the screen to launch a bouncing ball - collides with surfaces, segments and points";
constexpr const char* kDecalsInfo =
    "Decaled surface - click the surface to place a decal, click off to reset, you may select the patch placed.  "
    "Now allows lightmaps, select click mode.  Move the light source ball with WASDFR";
constexpr const char* kPortalInfo =
    "Portals in 3D - hit Esc to allow mouse control, hold mouse button to rotate, QWERASDF keys to spin, slide and "
    "move.  The white square represents the actual viewpoint.  As long as it is filled, the algorithm works.  Now "
    "with mirrors and dynamic lights!";

constexpr uint32_t kGreyClear = 0x808080;
// Colour distance (largest channel difference) up to which two readings are the same.
constexpr int kSameColour = 2;
// The demos set a 45-degree vertical field of view.
constexpr double kHalfFieldOfViewRadians = 22.5 * 3.14159265358979323846 / 180.0;

// A rectangle of the view in view pixels.
struct CViewRect {
    int x, y, width, height;
};

// Square of half-size half around a view pixel.
CViewRect Around(int x, int y, int half)
{
    return {x - half, y - half, 2 * half + 1, 2 * half + 1};
}

CViewRect WholeView(const CTraceSnapshot::CControl& view)
{
    return {0, 0, view.width, view.height};
}

bool CapturePatch(CXServer& server, const CTraceSnapshot::CControl& view, const CViewRect& rect, CScreenPatch& patch)
{
    return patch.Capture(server, view.x + rect.x, view.y + rect.y, rect.width, rect.height);
}

// A camera at eye that looks along world +z through the view after the demos' 180-degree
// turn about the vertical: world +x is on the left of the screen, +y up.
struct CForwardCamera {
    double eyeX, eyeY, eyeZ;

    static double FocalLength(const CTraceSnapshot::CControl& view)
    {
        return view.height * 0.5 / std::tan(kHalfFieldOfViewRadians);
    }

    // The view pixel where a world point in front of the camera appears.
    CPoint Project(const CTraceSnapshot::CControl& view, double x, double y, double z) const
    {
        const double f = FocalLength(view);
        const double depth = z - eyeZ;
        return CPoint{static_cast<int>(std::lround(view.width * 0.5 - f * (x - eyeX) / depth)),
                      static_cast<int>(std::lround(view.height * 0.5 - f * (y - eyeY) / depth))};
    }

    // Where the ray through a view pixel meets the plane z = planeZ.
    void HitOnPlane(const CTraceSnapshot::CControl& view, int column, int row, double planeZ, double& x,
                    double& y) const
    {
        const double f = FocalLength(view);
        const double along = planeZ - eyeZ;
        x = eyeX + along * (view.width * 0.5 - column) / f;
        y = eyeY + along * (view.height * 0.5 - row) / f;
    }
};

// Waits until a part of the view reads the same before and after further frames and
// satisfies accept; steady then holds that reading.
bool WaitForSteady(COrvaneSession& session, const CTraceSnapshot::CControl& view, const CViewRect& rect,
                   const std::function<bool(const CScreenPatch&)>& accept, CScreenPatch& steady)
{
    return CDeadline::WaitFor([&] {
        CScreenPatch before;
        CTraceSnapshot snapshot;
        // The second trace is written in a later frame than the first, so at least one
        // new frame is presented between the two readings.
        return CapturePatch(session.Server(), view, rect, before) && session.Trace(snapshot) &&
               session.Trace(snapshot) && CapturePatch(session.Server(), view, rect, steady) &&
               steady.CountDifferent(before, 0) == 0 && accept(steady);
    });
}

// Waits until a part of the view differs from reference in at least minimum pixels.
bool WaitForChange(CXServer& server, const CTraceSnapshot::CControl& view, const CViewRect& rect,
                   const CScreenPatch& reference, int minimum)
{
    CScreenPatch now;
    return CDeadline::WaitFor([&] {
        return CapturePatch(server, view, rect, now) && now.CountDifferent(reference, kSameColour) >= minimum;
    });
}

// Traces until the text of a control differs from previous (the frame after a click
// writes it); text then holds it.
bool WaitForNewText(COrvaneSession& session, int id, std::string previous, std::string& text)
{
    return CDeadline::WaitFor([&] {
        CTraceSnapshot snapshot;
        if (!session.Trace(snapshot))
            return false;
        text = snapshot.Find(id)->text;
        return text != previous;
    });
}

bool IsNotUniform(const CScreenPatch& patch)
{
    const uint32_t first = patch.At(0, 0);
    return patch.CountIf([first](uint32_t pixel) { return pixel != first; }) > 0;
}

// A key held down for the scope, released however the scope ends, so that no key stays
// down for the tests after this one.
class CHeldKey {
public:
    explicit CHeldKey(const char* key) : m_key(key), m_down(CXInput::KeyDown(key)) {}
    ~CHeldKey()
    {
        if (m_down)
            CXInput::KeyUp(m_key);
    }
    CHeldKey(const CHeldKey&) = delete;
    CHeldKey& operator=(const CHeldKey&) = delete;
    bool IsDown() const { return m_down; }

private:
    const char* m_key;
    bool m_down;
};

// Room colours of "Click Screen" and its background: greys (clear, floor, the shadow
// over them), blue walls (r = g = 0) and the teal pyramid (r = 0, g = b). The ball's
// vertex colours blend red, green and blue and match none of these.
bool IsRoomColour(uint32_t pixel)
{
    const uint32_t r = pixel >> 16, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return (r == g && g == b) || (r == 0 && g == 0) || (r == 0 && g == b);
}

bool IsWallBlue(uint32_t pixel)
{
    return (pixel & 0xFFFF00) == 0 && (pixel & 0xFF) != 0;
}

}  // namespace

TEST_F(CGuiTest, ClickScreenLaunchesTheBallAlongTheClickedRay)
{
    const CTraceSnapshot running = StartDemo(kClickScreen);
    EXPECT_EQ(running.Find(kInfo)->text, kClickScreenInfo);
    const CTraceSnapshot::CControl& view = *running.Find(kView);
    CXServer& server = m_session.Server();

    // High on a wall: a ball that only falls and bounces (it starts at rest at
    // height 0 and loses energy at every contact) never shows this far up.
    const int clickX = view.width * 3 / 10;
    const int clickY = view.height / 10;
    constexpr int kSearchHalf = 16;
    const CViewRect around = Around(clickX, clickY, kSearchHalf);
    CScreenPatch patch;
    const auto ballPixels = [&] { return patch.CountIf([](uint32_t pixel) { return !IsRoomColour(pixel); }); };
    ASSERT_TRUE(CDeadline::WaitFor([&] {
        return CapturePatch(server, view, around, patch) && IsWallBlue(patch.At(kSearchHalf, kSearchHalf));
    }));
    constexpr int kQuietFrames = 8;
    for (int i = 0; i < kQuietFrames; ++i) {
        CTraceSnapshot later;
        ASSERT_TRUE(m_session.Trace(later));
        ASSERT_TRUE(CapturePatch(server, view, around, patch));
        EXPECT_EQ(ballPixels(), 0) << "ball seen without a click, reading " << i;
    }

    // Launched 10 units out along the ray, the ball of radius 3 first covers the clicked
    // pixel widely, then shrinks and sinks as it flies away.
    ASSERT_TRUE(CXInput::Click(view.x + clickX, view.y + clickY));
    constexpr int kBallPixels = 20;
    EXPECT_TRUE(
        CDeadline::WaitFor([&] { return CapturePatch(server, view, around, patch) && ballPixels() >= kBallPixels; }));
    CTraceSnapshot after;
    ASSERT_TRUE(m_session.Trace(after));
    EXPECT_EQ(after.State("viewclicked"), "0");
}

TEST_F(CGuiTest, DecalsClicksPlaceDecalsWithTheirCoordinatesAndAClickBesideClearsThem)
{
    const CTraceSnapshot running = StartDemo(kDecals);
    EXPECT_EQ(running.Find(kInfo)->text, kDecalsInfo);
    EXPECT_EQ(running.Find(kDebug)->text, "");
    const CTraceSnapshot::CControl& view = *running.Find(kView);
    CXServer& server = m_session.Server();

    // The wall lies in the plane z = 0 with texture coordinates u = -y / 5, v = x / 5, seen
    // from (12.5, 10, -25); its lightmap has 64 texels a side at 2 texels a unit.
    const CForwardCamera camera{12.5, 10.0, -25.0};
    constexpr double kTexturePerUnit = 1.0 / 5.0;
    constexpr double kLightmapPerUnit = 2.0 / 64.0;
    // Two view pixels on the wall, in world units.
    constexpr double kWallTolerance = 0.1;
    // Two points on the wall, well away from the light ball at (10, 10) and each other.
    struct CWallClick {
        CPoint pixel;
        CViewRect patch;
        double x, y;   // where the click's ray meets the wall
    };
    CWallClick clicks[2] = {{{view.width * 250 / 622, view.height * 180 / 427}, {}, 0, 0},
                            {{view.width * 400 / 622, view.height * 300 / 427}, {}, 0, 0}};
    constexpr int kPatchHalf = 8;
    CScreenPatch bare[2];
    for (int i = 0; i < 2; ++i) {
        CWallClick& click = clicks[i];
        click.patch = Around(click.pixel.x, click.pixel.y, kPatchHalf);
        camera.HitOnPlane(view, click.pixel.x, click.pixel.y, 0.0, click.x, click.y);
        ASSERT_TRUE(WaitForSteady(m_session, view, click.patch, IsNotUniform, bare[i]));
    }

    const std::regex format(
        R"(Texture coords: (-?\d+\.\d{5}), (-?\d+\.\d{5})  \.\.\.  Lightmap coords: (-?\d+\.\d{5}), (-?\d+\.\d{5}))");
    double lightmap[2][2] = {};
    std::string debug;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CWallClick& click = clicks[i];
        ASSERT_TRUE(CXInput::Click(view.x + click.pixel.x, view.y + click.pixel.y));
        ASSERT_TRUE(WaitForNewText(m_session, kDebug, debug, debug));
        std::smatch numbers;
        ASSERT_TRUE(std::regex_match(debug, numbers, format)) << debug;
        EXPECT_NEAR(std::stod(numbers[1]), -click.y * kTexturePerUnit, kWallTolerance * kTexturePerUnit) << debug;
        EXPECT_NEAR(std::stod(numbers[2]), click.x * kTexturePerUnit, kWallTolerance * kTexturePerUnit) << debug;
        for (int axis = 0; axis < 2; ++axis) {
            lightmap[i][axis] = std::stod(numbers[3 + axis]);
            EXPECT_GT(lightmap[i][axis], 0.0) << debug;
            EXPECT_LT(lightmap[i][axis], 1.0) << debug;
        }
        EXPECT_TRUE(WaitForChange(server, view, click.patch, bare[i], bare[i].Size() / 2));
    }
    // The lightmap's axes are perpendicular and evenly scaled: the two clicks lie as far
    // apart in lightmap coordinates as on the wall, times the texel scale.
    EXPECT_NEAR(std::hypot(lightmap[1][0] - lightmap[0][0], lightmap[1][1] - lightmap[0][1]),
                std::hypot(clicks[1].x - clicks[0].x, clicks[1].y - clicks[0].y) * kLightmapPerUnit,
                kWallTolerance * kLightmapPerUnit);

    // The top left corner of the view is beside the wall: both decals go, the wall shows
    // bare again, and the coordinates of the last hit stay.
    constexpr int kBeside = 15;
    ASSERT_TRUE(CXInput::Click(view.x + kBeside, view.y + kBeside));
    EXPECT_TRUE(CDeadline::WaitFor([&] {
        for (int i = 0; i < 2; ++i) {
            CScreenPatch now;
            if (!CapturePatch(server, view, clicks[i].patch, now) || now.CountDifferent(bare[i], kSameColour) != 0)
                return false;
        }
        return true;
    }));
    CTraceSnapshot cleared;
    ASSERT_TRUE(m_session.Trace(cleared));
    EXPECT_EQ(cleared.Find(kDebug)->text, debug);
}

TEST_F(CGuiTest, PortalMapRunsWalksWithAHeldKeyPlacesADecalAndStops)
{
    // The light that follows the falling ball is switched off, so the view only changes
    // when the camera moves or a decal is placed.
    const CTraceSnapshot unchecked = ClickAndTrace(kLight1);
    ASSERT_FALSE(unchecked.Find(kLight1)->checked);
    const CTraceSnapshot running = StartDemo(kPortalMap);
    EXPECT_EQ(running.Find(kInfo)->text, kPortalInfo);
    EXPECT_TRUE(running.Find(kStop)->enabled);
    const CTraceSnapshot::CControl& view = *running.Find(kView);
    CXServer& server = m_session.Server();
    const CViewRect whole = WholeView(view);

    const auto mostlyLit = [](const CScreenPatch& patch) {
        return patch.CountIf([](uint32_t pixel) { return pixel != 0; }) > patch.Size() / 2;
    };
    CScreenPatch start;
    ASSERT_TRUE(WaitForSteady(m_session, view, whole, mostlyLit, start));

    // Map 1 starts facing a wall: a click at the middle of the view puts the selected
    // "Picture" decal there.
    const int centreX = view.width / 2;
    const int centreY = view.height / 2;
    constexpr int kPatchHalf = 8;
    const CViewRect middle = Around(centreX, centreY, kPatchHalf);
    CScreenPatch bareMiddle;
    ASSERT_TRUE(CapturePatch(server, view, middle, bareMiddle));
    ASSERT_TRUE(CXInput::Click(view.x + centreX, view.y + centreY));
    EXPECT_TRUE(WaitForChange(server, view, middle, bareMiddle, bareMiddle.Size() / 2));

    CScreenPatch before;
    ASSERT_TRUE(WaitForSteady(m_session, view, whole, mostlyLit, before));
    {
        const CHeldKey walk("w");
        ASSERT_TRUE(walk.IsDown());
        CTraceSnapshot held;
        ASSERT_TRUE(m_session.Trace(held));
        EXPECT_EQ(held.Key('W'), 0x80);
        EXPECT_TRUE(WaitForChange(server, view, whole, before, before.Size() / 10));
    }
    // Released, the camera stays where it went.
    CScreenPatch walked;
    ASSERT_TRUE(WaitForSteady(m_session, view, whole, mostlyLit, walked));
    EXPECT_GT(walked.CountDifferent(before, kSameColour), 0);

    const CTraceSnapshot stopped = ClickAndTrace(kStop);
    EXPECT_EQ(stopped.State("stopped"), "1");
    EXPECT_FALSE(stopped.Find(kStop)->enabled);
    EXPECT_TRUE(stopped.Find(kPortalMap)->enabled);
}

TEST_F(CGuiTest, SpinCubeTurnsBothCubes)
{
    // Its info line is checked with the loop tests.
    const CTraceSnapshot running = StartDemo(kSpinCube);
    const CTraceSnapshot::CControl& view = *running.Find(kView);
    CXServer& server = m_session.Server();

    // The cubes (half-size 1, so at most sqrt(3) from their centres) at (0, 3, 20) and
    // (-2, -3, 25), seen from the origin.
    struct CCube {
        double x, y, z;
    };
    const CCube cubes[] = {{0.0, 3.0, 20.0}, {-2.0, -3.0, 25.0}};
    constexpr double kCubeReach = 1.8;
    const CForwardCamera camera{0.0, 0.0, 0.0};
    for (const CCube& cube : cubes) {
        SCOPED_TRACE(cube.z);
        const CPoint centre = camera.Project(view, cube.x, cube.y, cube.z);
        const int half = static_cast<int>(std::ceil(kCubeReach * CForwardCamera::FocalLength(view) / cube.z));
        const CViewRect around = Around(centre.x, centre.y, half);
        CScreenPatch first;
        ASSERT_TRUE(CDeadline::WaitFor([&] {
            return CapturePatch(server, view, around, first) &&
                   first.CountIf([](uint32_t pixel) { return pixel != kGreyClear; }) > first.Size() / 8;
        }));
        EXPECT_EQ(first.At(0, 0), kGreyClear);
        // Turning, the cube shows other faces and outlines from frame to frame.
        EXPECT_TRUE(WaitForChange(server, view, around, first, first.Size() / 20));
    }
}
