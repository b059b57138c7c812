/*
 * Computes decal opacities from 0 to 1 in unit coordinates centred on (0.5, 0.5), which DrawGray
 * scales to 255 and stores in all three channels. Most shapes are evaluated directly from a
 * texel's distance and angle to the centre. The crack is instead grown as a list of segments
 * first, then each texel is measured against that list. Fixed noise seeds make every run draw the
 * same pictures.
 */
#include "DecalTextures.h"

#include <cmath>
#include <vector>

#include "Noise.h"
#include "Shapes.h"

namespace {

constexpr float kTwoPi = 6.2831853f;
// Noise cells round the full circle. It serves as both the angle's scale and the noise period, so
// the rim meets itself where atan2 jumps from pi to -pi.
constexpr int kAnglePeriod = 16;

struct Segment {
    float ax, ay, bx, by, halfWidth;
};

// Opacity of a splat: a blob whose rim wobbles with the angle, plus droplets thrown out.
float Splat(const CNoise& noise, float u, float v, float radius, int droplets, float stretch)
{
    const float dx = u - 0.5f;
    const float dy = v - 0.5f;
    const float angle = std::atan2(dy, dx) / kTwoPi + 0.5f;
    // The noise runs from 0 to 1, so the rim lies between 0.75 and 1.25 times radius: 0.1875 to
    // 0.3125 for a radius of 0.25.
    const float rim = radius * (0.75f + 0.5f * noise.Fractal(angle * kAnglePeriod, 0.5f, kAnglePeriod, 3));
    float alpha = 1.0f - SmoothStep(rim - 0.02f, rim + 0.02f, std::hypot(dx, dy));
    for (int i = 0; i < droplets; ++i) {
        // The second Hash argument gives a droplet separate values for direction, distance and
        // size.
        const float a = noise.Hash(i, 1) * kTwoPi;
        // Radius, size and stretch together must keep droplets off the border. For radius 0.25 and
        // stretch 1.6 the farthest centre is at 0.4125 and the tip adds (0.037 + 0.01) * 1.6,
        // reaching about 0.488 of the 0.5 available.
        const float d = radius * (1.05f + 0.6f * noise.Hash(i, 2));
        const float r = 0.012f + 0.025f * noise.Hash(i, 3);
        const float cx = 0.5f + std::cos(a) * d;
        const float cy = 0.5f + std::sin(a) * d;
        // Droplets are drawn out along their direction by stretch.
        const float along = ((u - cx) * std::cos(a) + (v - cy) * std::sin(a)) / stretch;
        const float across = -(u - cx) * std::sin(a) + (v - cy) * std::cos(a);
        // The maximum merges overlapping droplets without pushing the opacity above 1.
        alpha = std::fmax(alpha, 1.0f - SmoothStep(r - 0.01f, r + 0.01f, std::hypot(along, across)));
    }
    return alpha;
}

template <typename Shape> void DrawGray(CImage& image, Shape shape)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetGray(x, y, 255.0f * shape((x + 0.5f) / image.Width(), (y + 0.5f) / image.Height()));
}

// Branching crack lines grown from the centre by a seeded walk.
void GrowCrack(const CNoise& noise, std::vector<Segment>& segments, float x, float y, float angle, float width,
               int steps, int depth, int& counter)
{
    for (int i = 0; i < steps; ++i) {
        // The counter is shared by reference between all branches, so no two steps draw the same
        // random values. Changing the order of the calls changes the whole crack.
        const int id = counter++;
        angle += (noise.Hash(id, 7) - 0.5f) * 1.2f;
        const float length = 0.035f + 0.03f * noise.Hash(id, 8);
        const float nx = x + std::cos(angle) * length;
        const float ny = y + std::sin(angle) * length;
        segments.push_back(Segment{x, y, nx, ny, width});
        // About three steps in ten fork. Recursion ends because depth falls with each fork, and
        // steps halve as well: 9, then 4, then 2.
        if (depth > 0 && noise.Hash(id, 9) > 0.7f)
            GrowCrack(noise, segments, nx, ny, angle + (noise.Hash(id, 10) > 0.5f ? 0.8f : -0.8f), width * 0.6f,
                      steps / 2, depth - 1, counter);
        x = nx;
        y = ny;
        width *= 0.88f;
    }
}

} // namespace

void DrawBlood(CImage& image)
{
    const CNoise noise(71);
    DrawGray(image, [&](float u, float v) { return Splat(noise, u, v, 0.25f, 9, 1.6f); });
}

void DrawAlienBlood(CImage& image)
{
    const CNoise noise(73);
    DrawGray(image, [&](float u, float v) {
        // Thinner in the middle, with long drips: a ring of goo around a lighter core.
        const float core = 0.55f + 0.45f * SmoothStep(0.05f, 0.16f, std::hypot(u - 0.5f, v - 0.5f));
        return Splat(noise, u, v, 0.2f, 14, 3.0f) * core;
    });
}

void DrawExplosionMark(CImage& image)
{
    const CNoise noise(79);
    DrawGray(image, [&](float u, float v) {
        const float dx = u - 0.5f;
        const float dy = v - 0.5f;
        const float angle = std::atan2(dy, dx) / kTwoPi + 0.5f;
        // The scale of 32 must equal the period, or a seam shows at the angle's jump.
        const float rays = noise.Fractal(angle * 32.0f, 0.5f, 32, 2);
        const float reach = 0.3f + 0.15f * rays;
        const float t = 1.0f - std::hypot(dx, dy) / reach;
        const float soot = 0.85f + 0.15f * noise.Fractal(u * 16.0f, v * 16.0f, 16, 3);
        // Outside reach t is negative, and pow of a negative base with a fractional exponent is
        // NaN. The exponent below 1 keeps the mark strong further out: t = 0.5 gives about 0.62.
        return t > 0.0f ? std::pow(t, 0.7f) * soot : 0.0f;
    });
}

void DrawBulletHole(CImage& image)
{
    const CNoise noise(83);
    DrawGray(image, [&](float u, float v) {
        const float d = std::hypot(u - 0.5f, v - 0.5f);
        const float angle = std::atan2(v - 0.5f, u - 0.5f) / kTwoPi + 0.5f;
        const float hole = 1.0f - SmoothStep(0.07f, 0.085f, d);
        const float rim = 0.6f * (1.0f - SmoothStep(0.1f, 0.2f + 0.05f * noise.Value(angle * 12.0f, 0.5f, 12), d));
        // Short radial cracks.
        const float spokes = std::pow(noise.Value(angle * 24.0f, 0.5f, 24), 6.0f);
        // The sixth power leaves only noise peaks as spokes: 0.9 becomes 0.53, but 0.5 only 0.016.
        const float cracks = spokes * (1.0f - SmoothStep(0.1f, 0.32f, d));
        return std::fmax(hole, std::fmax(rim, cracks));
    });
}

void DrawCrack(CImage& image)
{
    const CNoise noise(89);
    std::vector<Segment> segments;
    int counter = 0;
    constexpr int kBranches = 5;
    // Main branches start 72 degrees apart, each turned by up to 0.3 of that so they look uneven.
    for (int i = 0; i < kBranches; ++i)
        GrowCrack(noise, segments, 0.5f, 0.5f, kTwoPi * (i + 0.3f * noise.Hash(i, 5)) / kBranches, 0.012f, 9, 2,
                  counter);
    const float soft = 1.5f / image.Width();
    DrawGray(image, [&](float u, float v) {
        float alpha = 0.0f;
        for (const Segment& s : segments)
            alpha = std::fmax(alpha, Band(SegmentDistance(u, v, s.ax, s.ay, s.bx, s.by), s.halfWidth, soft));
        // Fade the ends so nothing reaches the border.
        return alpha * (1.0f - SmoothStep(0.38f, 0.48f, std::hypot(u - 0.5f, v - 0.5f)));
    });
}
