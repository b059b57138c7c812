#pragma once

class CObjectFrame;

// Largest deviation of an axis's squared length from 1, or of two axes' dot product from
// 0, that a frame accumulating turns may reach before KeepOrthonormal mends it. Turns
// round every component, so a frame turned every frame drifts by about 1e-7 a turn.
constexpr float kFrameDriftTolerance = 1.0e-6f;

// Mends a frame that accumulates turns once its axes have drifted beyond the tolerance:
// Gram-Schmidt in double precision, axis0 keeping its direction, axis1 then axis2 made
// perpendicular to the axes before them, all three unit length (handedness kept).
// A frame within the tolerance, or one whose axes no longer span space, is left as it is.
// Returns whether the axes were changed.
bool KeepOrthonormal(CObjectFrame& frame);
