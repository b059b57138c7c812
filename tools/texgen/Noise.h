#pragma once

#include <cstdint>

// Deterministic, tileable noise for the procedural textures. Lattice coordinates wrap
// with the given period, so a texture of period cells per edge repeats seamlessly.
class CNoise {
public:
    explicit CNoise(uint32_t seed) : seed(seed) {}

    // A hash of the lattice point in 0..1.
    float Hash(int x, int y) const;
    // Smoothly interpolated value noise in 0..1 at (x, y) in lattice units.
    float Value(float x, float y, int period) const;
    // Sum of octaves of value noise (each twice the frequency, half the weight), in 0..1.
    float Fractal(float x, float y, int period, int octaves) const;
    // Distance from (x, y) to the nearest of one jittered point per lattice cell, and the
    // hash of that cell in cellHash; also the distance to the second nearest point.
    float Cells(float x, float y, int period, float& cellHash, float& secondDistance) const;

private:
    uint32_t seed;
};

// 0 below edge0, 1 above edge1, a smooth cubic between.
float SmoothStep(float edge0, float edge1, float x);
