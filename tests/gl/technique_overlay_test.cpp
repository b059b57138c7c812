#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "OverlayTextReader.h"
#include "demo/HeadlessHost.h"
#include "ReferenceImage.h"
#include "app/SpinCubeDemo.h"
#include "app/TestGlDemo.h"
#include "decal/DecalsDemo.h"
#include "demo/DemoLoop.h"
#include "demo/OverlayFont.h"
#include "demo/TechniqueOverlay.h"
#include "physics/BallTraceLog.h"
#include "physics/ClickScreenDemo.h"
#include "physics/ContactFeature.h"
#include "TestDemoMeshes.h"
#include "texture/Texture.h"
#include "physics/RollingBallDemo.h"
#include "portal/PortalDemo.h"
#include "portal/PortalMap.h"
#include "portal/Sector.h"
#include "portal/TraversalStats.h"

namespace {

// The view's size: the longest overlay lines fit.
constexpr int kWidth = 622;
constexpr int kHeight = 427;
constexpr int kF2 = CTechniqueOverlay::kToggleKey;

// How a run goes: its frames, the pumps at which F2 goes down and up again, and what
// the host does at other pumps.
struct CScript {
    int frames = 6;
    std::vector<int> presses;  // F2 down at each of these pumps, up at the next
    std::function<void(CHeadlessHost&)> setUp;  // before the run (controls, clock)
    std::vector<std::pair<int, std::function<void(CHeadlessHost&)>>> events;
};

// One run's last frame and what the overlay drew on it.
struct CRunResult {
    std::vector<uint8_t> rgba;
    bool overlayOn = false;
    std::unique_ptr<COverlayRecord> record;
    int textPixels = 0;
    double averageFrameMs = 0.0;
    // View pixels (x from the left, y from the top) that the segments can reach: the
    // box of their projected ends and, per segment, the most pixels a line can cover.
    int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
    long segmentPixelBound = 0;
    bool allEndsProjected = true;
};

CVector ToCamera(const CObjectFrame& camera, const CVector& point)
{
    const CVector d = point.Subtract(camera.position);
    return CVector(camera.axis0.Dot(d), camera.axis1.Dot(d), camera.axis2.Dot(d));
}

// The segment part of the result, measured with the demo's projection still set.
void MeasureSegments(CRenderer& renderer, const COverlayRecord& record, CRunResult& result)
{
    for (int i = 0; i < record.GetSegmentCount(); ++i) {
        int x[2] = {0, 0};
        int y[2] = {0, 0};
        for (int end = 0; end < 2; ++end) {
            const CVector local = ToCamera(record.GetCamera(), record.GetSegmentEnds()[2 * i + end]);
            if (!renderer.ProjectToScreen(&local, &x[end], &y[end])) {
                result.allEndsProjected = false;
                return;
            }
            result.minX = std::min(result.minX, x[end]);
            result.maxX = std::max(result.maxX, x[end]);
            result.minY = std::min(result.minY, y[end]);
            result.maxY = std::max(result.maxY, y[end]);
        }
        // A one-pixel line covers at most one pixel per step along its major axis; the
        // projection is rounded, so one more at each end.
        result.segmentPixelBound += std::max(std::abs(x[1] - x[0]), std::abs(y[1] - y[0])) + 3;
    }
}

// Runs Demo through the script, with the demo loop and its overlay or (withOverlay false)
// with the loop's steps and no overlay at all. inspect sees the demo and the result at
// the last frame, before End.
template <class Demo>
CRunResult RunDemo(const CScript& script, bool withOverlay,
                   const std::function<void(const Demo&, const CRunResult&)>& inspect = {})
{
    CGlTestContext gl(kWidth, kHeight);
    CHeadlessHost host(&gl.Active(), TestDemoMeshes());
    if (script.setUp)
        script.setUp(host);
    for (int pump : script.presses) {
        host.At(pump, [](CHeadlessHost& h) { h.SetKey(kF2, true); });
        host.At(pump + 1, [](CHeadlessHost& h) { h.SetKey(kF2, false); });
    }
    for (const auto& event : script.events)
        host.At(event.first, event.second);
    host.StopAfterFrames(script.frames);
    Demo demo;
    const auto overlay = std::make_unique<CTechniqueOverlay>();
    CRunResult result;
    // The last frame is read before End frees the demo's scene.
    host.At(script.frames - 1, [&](CHeadlessHost&) {
        result.rgba = gl.ReadRgba();
        result.overlayOn = overlay->IsOn();
        result.record = std::make_unique<COverlayRecord>(overlay->GetRecord());
        result.textPixels = overlay->GetTextPixelCount();
        result.averageFrameMs = overlay->GetAverageFrameMs();
        if (result.overlayOn && result.record->HasCamera())
            MeasureSegments(gl.Active(), *result.record, result);
        if (inspect)
            inspect(demo, result);
    });
    if (withOverlay) {
        RunDemoLoop(host, demo, *overlay);
    } else {
        // The loop as it runs without any overlay: the frames as they were drawn before.
        demo.Start(host);
        host.EnableStopButton(true);
        host.SetStopped(false);
        while (!host.IsStopped()) {
            demo.Frame(host);
            host.PumpFrame();
        }
        demo.End(host);
    }
    return result;
}

// The text the overlay's font shows in line `line`.
std::string ReadTextLine(const std::vector<uint8_t>& rgba, int line, int characters)
{
    return COverlayTextReader::Read(rgba, kWidth, kHeight, CTechniqueOverlay::kTextLeft,
                                    CTechniqueOverlay::kTextTop + line * COverlayFont::kLineHeight, characters);
}

std::string Capitals(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool IsOverlayColour(const uint8_t* p, const COverlayRecord& record)
{
    const auto same = [p](const CColor& c) { return p[0] == c.r && p[1] == c.g && p[2] == c.b; };
    if (same(CTechniqueOverlay::kTextColour) || same(CTechniqueOverlay::kShadowColour))
        return true;
    for (int i = 0; i < record.GetSegmentCount(); ++i)
        if (same(record.GetSegmentColours()[i]))
            return true;
    return false;
}

struct CDemoCase {
    const char* name;
    std::function<CRunResult(const CScript&, bool)> run;
    CScript script;
};

template <class Demo>
CRunResult RunPlain(const CScript& script, bool withOverlay)
{
    return RunDemo<Demo>(script, withOverlay);
}

// "Map <map + 1>" chosen; in Map 1 the camera turns a quarter round (Shift held in maneuver
// mode) from the wall it starts at, to look through the portals behind it.
CScript PortalScript(int map)
{
    CScript script;
    script.presses = {1};
    script.setUp = [map](CHeadlessHost& host) {
        host.GetControls().map = map;
        if (map == 0) {
            host.SetManeuver(true);
            host.SetKey(16, true);
            host.SetCursorDelta(-450, 0);
        }
    };
    return script;
}

// Every demo with a script that gives its overlay something to show.
std::vector<CDemoCase> DemoCases()
{
    const auto clickCentre = [](CHeadlessHost& host) { host.ClickAt(kWidth / 2 - 60, kHeight / 2 - 40); };
    std::vector<CDemoCase> cases;
    cases.push_back({"Test GL", RunPlain<CTestGlDemo>, {6, {2}, nullptr, {{0, clickCentre}}}});
    // The dialog takes a click's eye from the model-view matrix, which this demo leaves
    // turned by the second cube's frame; a ray from the camera is set directly.
    const auto rayFromCamera = [](CHeadlessHost& host) {
        host.SetViewClick(CVector(0, 0, 0), CVector(0.1f, 0.1f, 0.99f));
    };
    cases.push_back({"Spin Cube", RunPlain<CSpinCubeDemo>, {6, {2}, nullptr, {{0, rayFromCamera}}}});
    cases.push_back({"Rolling Ball", RunPlain<CRollingBallDemo>, {6, {2}, nullptr, {}}});
    cases.push_back({"Click Screen", RunPlain<CClickScreenDemo>, {8, {2}, nullptr, {{0, clickCentre}}}});
    // A decal at the wall's centre, then a light spot painted in "Lightmap" mode.
    const auto decalAtCentre = [](CHeadlessHost& host) { host.ClickAt(kWidth / 2, kHeight / 2); };
    const auto spotBeside = [](CHeadlessHost& host) {
        host.GetControls().clickMode = 1;
        host.ClickAt(kWidth / 2 - 70, kHeight / 2 + 50);
    };
    cases.push_back({"Decals", RunPlain<CDecalsDemo>, {6, {2}, nullptr, {{0, decalAtCentre}, {1, spotBeside}}}});
    for (int map : {0, 1})
        cases.push_back({map == 0 ? "Portal Map 1" : "Portal Map 2", RunPlain<CPortalDemo>, PortalScript(map)});
    return cases;
}

void DumpIfAsked(const std::string& name, const std::vector<uint8_t>& rgba)
{
    if (std::getenv("ORVANE_OVERLAY_DUMP") == nullptr)
        return;
    CReferenceImage image;
    image.width = kWidth;
    image.height = kHeight;
    for (size_t i = 0; i < rgba.size(); i += 4)
        image.rgb.insert(image.rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    std::string file = name;
    std::replace(file.begin(), file.end(), ' ', '_');
    image.Write(std::string(ORVANE_BIN_DIR) + "/overlay_" + file + ".bmp");
}

TEST(TechniqueOverlay, OffLeavesEveryFrameAsItWasDrawnWithoutTheOverlay)
{
    for (const CDemoCase& c : DemoCases()) {
        CScript off = c.script;
        off.presses.clear();
        const CRunResult plain = c.run(off, false);
        const CRunResult offRun = c.run(off, true);
        EXPECT_FALSE(offRun.overlayOn) << c.name;
        EXPECT_TRUE(plain.rgba == offRun.rgba) << c.name;
        // Switched on and off again: the frame after is as if it had never been on.
        CScript twice = c.script;
        twice.presses = {1, 3};
        const CRunResult onOff = c.run(twice, true);
        EXPECT_FALSE(onOff.overlayOn) << c.name;
        EXPECT_TRUE(plain.rgba == onOff.rgba) << c.name;
    }
}

TEST(TechniqueOverlay, OnChangesOnlyPixelsItDrawsAndPrintsItsRecordedFigures)
{
    for (const CDemoCase& c : DemoCases()) {
        CScript off = c.script;
        off.presses.clear();
        const CRunResult offRun = c.run(off, true);
        const CRunResult on = c.run(c.script, true);
        DumpIfAsked(c.name, on.rgba);
        ASSERT_TRUE(on.overlayOn) << c.name;
        const COverlayRecord& record = *on.record;
        ASSERT_TRUE(on.allEndsProjected) << c.name;
        EXPECT_EQ(record.GetDroppedCount(), 0) << c.name;

        int textRight = 0;
        for (int i = 0; i < record.GetTextLineCount(); ++i)
            textRight = std::max<int>(textRight, static_cast<int>(std::string(record.GetTextLine(i)).size()));
        textRight = CTechniqueOverlay::kTextLeft + textRight * COverlayFont::kAdvance;
        const int textBottom = CTechniqueOverlay::kTextTop + record.GetTextLineCount() * COverlayFont::kLineHeight;

        long changed = 0;
        long outside = 0;
        long foreign = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t at = 4 * (static_cast<size_t>(kHeight - 1 - y) * kWidth + x);
                if (std::equal(&on.rgba[at], &on.rgba[at] + 3, &offRun.rgba[at]))
                    continue;
                ++changed;
                const bool inText = x < textRight + 1 && y < textBottom + 1;
                const bool inSegments = x >= on.minX - 2 && x <= on.maxX + 2 && y >= on.minY - 2 && y <= on.maxY + 2;
                outside += (inText || inSegments) ? 0 : 1;
                foreign += IsOverlayColour(&on.rgba[at], record) ? 0 : 1;
            }
        EXPECT_GT(changed, on.textPixels) << c.name;
        EXPECT_LE(changed, 2L * on.textPixels + on.segmentPixelBound) << c.name;
        EXPECT_EQ(outside, 0) << c.name;
        EXPECT_EQ(foreign, 0) << c.name;

        // What is on the screen is what the record holds, character for character.
        for (int i = 0; i < record.GetTextLineCount(); ++i) {
            const std::string expected = Capitals(record.GetTextLine(i));
            std::string shown = ReadTextLine(on.rgba, i, static_cast<int>(expected.size()));
            EXPECT_EQ(shown, expected.substr(0, shown.size())) << c.name << " line " << i;
        }
    }
}

// The figures of the first text line: the frame time and the frames per second.
void ExpectFrameLine(const std::vector<uint8_t>& rgba, double averageMs)
{
    const std::string line = ReadTextLine(rgba, 0, 40);
    double ms = -1.0;
    double fps = -1.0;
    ASSERT_EQ(std::sscanf(line.c_str(), "FRAME %lf MS  %lf FPS", &ms, &fps), 2) << line;
    EXPECT_NEAR(ms, averageMs, 0.005);
    EXPECT_NEAR(fps, 1000.0 / averageMs, 0.05);
}

TEST(TechniqueOverlay, ClickScreenShowsTheStepsAndContactsItsBallRecorded)
{
    // The ball falls from rest onto the pyramid and bounces.
    CScript script;
    script.frames = 90;
    script.presses = {0};
    bool inspected = false;
    RunDemo<CClickScreenDemo>(script, true, [&](const CClickScreenDemo& demo, const CRunResult& result) {
        inspected = true;
        ExpectFrameLine(result.rgba, result.averageFrameMs);
        EXPECT_DOUBLE_EQ(result.averageFrameMs, 20.0);
        const CBallTraceLog& log = demo.GetTraceLog();
        ASSERT_TRUE(log.HasContacts());
        int subSteps = -1;
        int contacts = -1;
        const std::string summary = ReadTextLine(result.rgba, 1, 60);
        ASSERT_EQ(std::sscanf(summary.c_str(), "BALL: LAST STEP %d SUB-STEPS  %d CONTACTS", &subSteps, &contacts), 2)
            << summary;
        EXPECT_EQ(subSteps, log.GetLast().subSteps);
        EXPECT_EQ(contacts, log.GetLast().contactCount);
        int ago = -1;
        const std::string since = ReadTextLine(result.rgba, 2, 60);
        ASSERT_EQ(std::sscanf(since.c_str(), "  LAST CONTACTS %d STEPS AGO:", &ago), 1) << since;
        EXPECT_EQ(ago, log.GetStepsSinceContacts());
        const CBallTrace& touched = log.GetLastContacts();
        for (int i = 0; i < touched.contactCount; ++i) {
            const CBallTrace::CContact& c = touched.contacts[i];
            const std::string line = ReadTextLine(result.rgba, 3 + i, 75);
            char feature[16] = {};
            float v[6] = {};
            ASSERT_EQ(std::sscanf(line.c_str(), "  %15s AT (%f, %f, %f) NORMAL (%f, %f, %f)", feature, &v[0], &v[1],
                                  &v[2], &v[3], &v[4], &v[5]),
                      7)
                << line;
            EXPECT_EQ(std::string(feature), Capitals(ContactFeatureName(c.feature)));
            const float expected[6] = {c.point.x, c.point.y, c.point.z, c.normal.x, c.normal.y, c.normal.z};
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(v[k], expected[k], 0.0051f) << line;
        }
    });
    EXPECT_TRUE(inspected);
}

TEST(TechniqueOverlay, DecalsShowTheClippedPieceAndThePaintedTexelsTheWallRecorded)
{
    CScript script;
    script.presses = {2};
    // A decal over the wall's left edge, clipped there, then a spot in "Lightmap" mode.
    script.events = {{0, [](CHeadlessHost& host) { host.ClickAt(kWidth / 2 - 166, kHeight / 2 + 40); }},
                     {1, [](CHeadlessHost& host) {
                          host.GetControls().clickMode = 1;
                          host.ClickAt(kWidth / 2, kHeight / 2);
                      }}};
    bool inspected = false;
    RunDemo<CDecalsDemo>(script, true, [&](const CDecalsDemo& demo, const CRunResult& result) {
        inspected = true;
        ASSERT_NE(demo.GetLastDecal(), nullptr);
        const CDecal& piece = *demo.GetLastDecal();
        const int corners = piece.polygon.cornerCount;
        // Clipped: less than the 4 x 4 picture's area is left, all of it on the wall.
        CVector doubleArea(0, 0, 0);
        for (int i = 1; i + 1 < corners; ++i) {
            const CVector& p0 = piece.vertices[piece.polygon.vertexIndices[0]].position;
            const CVector& p1 = piece.vertices[piece.polygon.vertexIndices[i]].position;
            const CVector& p2 = piece.vertices[piece.polygon.vertexIndices[i + 1]].position;
            doubleArea = doubleArea.Add(p1.Subtract(p0).Cross(p2.Subtract(p0)));
        }
        EXPECT_LT(std::sqrt(doubleArea.LengthSquared()) / 2, 15.0f);
        EXPECT_GT(std::sqrt(doubleArea.LengthSquared()) / 2, 1.0f);
        for (int i = 0; i < corners; ++i)
            EXPECT_TRUE(demo.GetWall().ContainsPoint(piece.vertices[piece.polygon.vertexIndices[i]].position,
                                                     demo.GetWallVertices()));
        int shownCorners = -1;
        const std::string decalLine = ReadTextLine(result.rgba, 2, 60);
        ASSERT_EQ(std::sscanf(decalLine.c_str(), "LAST DECAL: %d CORNERS", &shownCorners), 1) << decalLine;
        EXPECT_EQ(shownCorners, corners);
        const CTexelRect& spot = demo.GetLastSpot();
        ASSERT_FALSE(spot.IsEmpty());
        int r[4] = {-1, -1, -1, -1};
        const std::string spotLine = ReadTextLine(result.rgba, 4, 60);
        ASSERT_EQ(std::sscanf(spotLine.c_str(), "PAINTED SPOT: TEXELS %d..%d X %d..%d", &r[0], &r[1], &r[2], &r[3]), 4)
            << spotLine;
        EXPECT_EQ(r[0], spot.x0);
        EXPECT_EQ(r[1], spot.x1);
        EXPECT_EQ(r[2], spot.y0);
        EXPECT_EQ(r[3], spot.y1);
        // The spot's rectangle is the one the painting visited: every texel it brightened
        // lies inside, and it brightened some.
        const CTexture* lightmap = demo.GetLightmap();
        int brightened = 0;
        int outside = 0;
        for (int y = 0; y < lightmap->height; ++y)
            for (int x = 0; x < lightmap->width; ++x) {
                const uint8_t* t = lightmap->pixels + 4 * (y * lightmap->width + x);
                if (t[0] == 128 && t[1] == 128 && t[2] == 128)
                    continue;
                ++brightened;
                outside += (x < spot.x0 || x > spot.x1 || y < spot.y0 || y > spot.y1) ? 1 : 0;
            }
        EXPECT_GT(brightened, 0);
        EXPECT_EQ(outside, 0);
    });
    EXPECT_TRUE(inspected);
}

TEST(TechniqueOverlay, PortalMapShowsTheCountersItsTraversalKept)
{
    for (int map : {0, 1}) {
        const CScript script = PortalScript(map);
        bool inspected = false;
        RunDemo<CPortalDemo>(script, true, [&](const CPortalDemo& demo, const CRunResult& result) {
            inspected = true;
            const CPortalMap* current = demo.GetCurrentMap();
            ASSERT_NE(current, nullptr);
            const CTraversalStats& stats = current->GetTraversalStats();
            int start = -2;
            const std::string startLine = ReadTextLine(result.rgba, 1, 20);
            ASSERT_EQ(std::sscanf(startLine.c_str(), "START SECTOR %d", &start), 1) << startLine;
            EXPECT_EQ(start, stats.startSector);
            // The sector holding the camera, found here on its own.
            int holding = -1;
            for (int i = 0; i < current->sectorCount && holding == -1; ++i)
                if (current->GetSector(i)->Contains(demo.GetCamera().position, current->vertices))
                    holding = i;
            EXPECT_EQ(start, holding);
            int visited = -1;
            int walks = -1;
            const std::string walkLine = ReadTextLine(result.rgba, 2, 40);
            ASSERT_EQ(std::sscanf(walkLine.c_str(), "SECTORS VISITED %d  WALKS %d", &visited, &walks), 2) << walkLine;
            EXPECT_EQ(visited, stats.sectorsVisited);
            EXPECT_EQ(walks, stats.walks);
            EXPECT_GT(walks, 1);
            EXPECT_GT(stats.windowCount, 0);
            int planes = -1;
            const std::string planeLine = ReadTextLine(result.rgba, 3, 40);
            ASSERT_EQ(std::sscanf(planeLine.c_str(), "PLANES IN THE LARGEST VIEW VOLUME %d", &planes), 1) << planeLine;
            EXPECT_EQ(planes, stats.largestVolumePlanes);
            unsigned int levels = 99;
            const std::string mirrorLine = ReadTextLine(result.rgba, 4, 40);
            ASSERT_EQ(std::sscanf(mirrorLine.c_str(), "MIRROR LEVELS DRAWN %u", &levels), 1) << mirrorLine;
            EXPECT_EQ(levels, stats.mirrorLevels);
            if (map == 1) {
                EXPECT_GT(levels, 0u);
            }
            int windows = -1;
            int dropped = -1;
            const std::string windowLine = ReadTextLine(result.rgba, 5, 40);
            ASSERT_EQ(std::sscanf(windowLine.c_str(), "WINDOWS %d (NOT KEPT %d)", &windows, &dropped), 2) << windowLine;
            EXPECT_EQ(windows, stats.windowCount);
            EXPECT_EQ(dropped, stats.windowsDropped);
            long passes = -1;
            const std::string lightLine = ReadTextLine(result.rgba, 6, 40);
            ASSERT_EQ(std::sscanf(lightLine.c_str(), "LIGHT PASSES %ld", &passes), 1) << lightLine;
            EXPECT_EQ(passes, demo.GetLightPasses());
            EXPECT_GT(passes, 0);
            int mirrorPasses = -1;
            int leftOut = -1;
            const std::string mirrorPassLine = ReadTextLine(result.rgba, 7, 40);
            ASSERT_EQ(std::sscanf(mirrorPassLine.c_str(), "MIRROR PASSES %d (LEFT OUT %d)", &mirrorPasses, &leftOut),
                      2)
                << mirrorPassLine;
            EXPECT_EQ(mirrorPasses, stats.mirrorPasses);
            EXPECT_EQ(leftOut, stats.mirrorPassesLeftOut);
            if (map == 1) {
                EXPECT_GT(mirrorPasses, 0);
            }
            // One outline of pointCount segments for every window kept.
            int outlineSegments = 0;
            for (int i = 0; i < stats.windowCount; ++i)
                outlineSegments += stats.windows[i].pointCount;
            EXPECT_EQ(result.record->GetSegmentCount(), outlineSegments);
        });
        EXPECT_TRUE(inspected) << map;
    }
}

}  // namespace
