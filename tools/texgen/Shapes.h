#pragma once

// Small geometric helpers for the alpha shapes, in texture units (0..1).
// Distance from p to the segment from a to b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by);
// 1 inside a band of half-width halfWidth around a distance of 0, fading to 0 over soft.
float Band(float distance, float halfWidth, float soft);
