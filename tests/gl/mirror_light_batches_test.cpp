// The lit lightmaps of a frame with mirrors (map 2: the direct view and its nested
// reflections) are prepared before the frame's first draw, for every pass, in one bind
// of the light target; a frame needing more tiles than the target holds looks like the
// same frame drawn from one filling.
#include <gtest/gtest.h>

#include <vector>
#include <algorithm>
#include <cstdlib>

#include "GlTestContext.h"
#include "TestDemoMeshes.h"
#include "demo/DemoLoop.h"
#include "demo/HeadlessHost.h"
#include "portal/PortalDemo.h"
#include "portal/PortalMap.h"
#include "render/OpenGLRenderer.h"
#include "texture/TextureTable.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kFrames = 6;
// Room for one of map 2's largest lightmaps (128 x 128): its frames need many fillings.
constexpr int kSmallTarget = 128;

// What a frame of map 2 asked of the renderer.
struct FrameCounts {
    long long binds;        // framebuffer binds
    long long lightPasses;  // lit lightmaps drawn into the target
    int mirrorPasses;
};

// A run of the portal demo on map 2 from its start, a fresh demo and host each time (so
// that two runs draw the same frames), the light target of targetSize x targetSize after
// the first frame (0: as the renderer made it): the counts of every frame after the first,
// and the last frame's pixels.
std::vector<FrameCounts> RunMap2(CGlTestContext& gl, int targetSize, std::vector<uint8_t>& pixels)
{
    CHeadlessHost host(&gl.Active(), TestDemoMeshes());
    CPortalDemo demo;
    host.GetControls().map = 1;
    host.SetFrameTime(40);
    std::vector<FrameCounts> frames;
    CRenderCounts before;
    for (int f = 0; f < kFrames; ++f) {
        host.At(f, [&, f](CHeadlessHost&) {
            const CRenderCounts now = gl.Active().GetCounts();
            if (f > 0)
                frames.push_back(FrameCounts{now.framebufferBinds - before.framebufferBinds,
                                             now.lightPasses - before.lightPasses,
                                             demo.GetCurrentMap()->GetTraversalStats().mirrorPasses});
            before = now;
            if (f == 0 && targetSize > 0)
                gl.Renderer().lightTargets.SetSize(targetSize, targetSize);
            if (f == kFrames - 1)
                pixels = gl.ReadRgba();
        });
    }
    host.StopAfterFrames(kFrames);
    RunDemoLoop(host, demo);
    return frames;
}

TEST(MirrorLightBatchesTest, EveryPassOfAFrameIsPreparedInOneBind)
{
    CGlTestContext gl(kWidth, kHeight);
    std::vector<uint8_t> pixels;
    const std::vector<FrameCounts> frames = RunMap2(gl, 0, pixels);
    ASSERT_EQ(frames.size(), size_t(kFrames - 1));
    long long lightPasses = 0;
    for (size_t f = 0; f < frames.size(); ++f) {
        EXPECT_GE(frames[f].mirrorPasses, 2) << "frame " << f + 1;
        // Bound and unbound once, or not at all when every tile is kept.
        EXPECT_LE(frames[f].binds, 2) << "frame " << f + 1;
        lightPasses += frames[f].lightPasses;
    }
    // The lights move: tiles are drawn anew.
    EXPECT_GT(lightPasses, 0);
}

TEST(MirrorLightBatchesTest, AFrameOfSeveralFillingsLooksAsOneFilling)
{
    CGlTestContext gl(kWidth, kHeight);
    std::vector<uint8_t> whole;
    const std::vector<FrameCounts> wholeFrames = RunMap2(gl, 0, whole);
    std::vector<uint8_t> batched;
    const std::vector<FrameCounts> batchedFrames = RunMap2(gl, kSmallTarget, batched);
    const CTexture& target = g_textureTable.lightmapTarget;
    gl.Renderer().lightTargets.SetSize(target.width, target.height);
    ASSERT_EQ(whole.size(), batched.size());
    // A tile placed elsewhere in the target is sampled with other rounding of its texel
    // weights: a few pixels may move by one level (as they do with the batches of the
    // drawing before every pass was prepared at once), none by more.
    int different = 0;
    int largest = 0;
    for (size_t i = 0; i + 3 < whole.size(); i += 4) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c) {
            const int step = std::abs(int(whole[i + c]) - int(batched[i + c]));
            largest = std::max(largest, step);
            differs = differs || step != 0;
        }
        different += differs ? 1 : 0;
    }
    EXPECT_LE(largest, 1);
    EXPECT_LE(different, kWidth * kHeight / 1000);
    // The small target did take several fillings a frame.
    EXPECT_GT(batchedFrames.back().binds, 2 * wholeFrames.back().binds);
}

} // namespace
