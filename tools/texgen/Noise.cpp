/*
 * Makes repeatable noise by hashing integer lattice coordinates with the seed, keeping no tables
 * or changing state. Value blends the hashes of four lattice corners, Fractal sums Value at
 * doubling frequencies, and Cells measures distances to one jittered point per cell. Lattice
 * coordinates are wrapped by period before hashing, which is what makes the patterns tile.
 */
#include "Noise.h"

#include <cmath>

namespace {

int Wrap(int v, int n) { return ((v % n) + n) % n; }

uint32_t Mix32(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

} // namespace

float CNoise::Hash(int x, int y) const
{
    const uint32_t h = Mix32(static_cast<uint32_t>(x) * 0x9E3779B1u ^ Mix32(static_cast<uint32_t>(y) + seed));
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return (h >> 8) * (1.0f / 16777216.0f);
}

float CNoise::Value(float x, float y, int period) const
{
    // floor, not a plain cast, keeps negative coordinates right: -0.25 belongs to cell -1 with
    // fraction 0.75.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const float tx = SmoothStep(0.0f, 1.0f, x - fx);
    const float ty = SmoothStep(0.0f, 1.0f, y - fy);
    const float a = Hash(Wrap(x0, period), Wrap(y0, period));
    const float b = Hash(Wrap(x0 + 1, period), Wrap(y0, period));
    const float c = Hash(Wrap(x0, period), Wrap(y0 + 1, period));
    const float d = Hash(Wrap(x0 + 1, period), Wrap(y0 + 1, period));
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float CNoise::Fractal(float x, float y, int period, int octaves) const
{
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += Value(x, y, period) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        // The period doubles along with the coordinates, so every octave still repeats over the
        // same tile.
        period *= 2;
        weight *= 0.5f;
    }
    // Dividing by the weights used keeps the range of Value: three octaves add up to 0.875. At
    // least one octave is needed.
    return sum / total;
}

float CNoise::Cells(float x, float y, int period, float& cellHash, float& secondDistance) const
{
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    float nearest = 1.0e9f;
    secondDistance = 1.0e9f;
    cellHash = 0.0f;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int wx = Wrap(cx + i, period);
            const int wy = Wrap(cy + j, period);
            // The hash takes the wrapped cell but the position the unwrapped one, so distances
            // stay right across the tile's seam. Points keep 0.15 away from their cell's edges.
            const float px = cx + i + 0.15f + 0.7f * Hash(wx, wy);
            const float py = cy + j + 0.15f + 0.7f * Hash(wy + 7919, wx);
            const float d = std::hypot(px - x, py - y);
            if (d < nearest) {
                // The old nearest must move to second place before it is overwritten.
                secondDistance = nearest;
                nearest = d;
                cellHash = Hash(wx + 104729, wy);
            } else if (d < secondDistance) {
                secondDistance = d;
            }
        }
    }
    return nearest;
}

float SmoothStep(float edge0, float edge1, float x)
{
    // The edges must differ, as their distance is the divisor.
    float t = (x - edge0) / (edge1 - edge0);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return t * t * (3.0f - 2.0f * t);
}
