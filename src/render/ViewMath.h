#pragma once

#include "math/ObjectFrame.h"
#include "math/Vector.h"

// The camera arithmetic both renderers share, on column-major model-view matrices
// (row i, column j at m[4 * j + i]) and a view of width x height pixels whose focal
// length is (height / 2) / tan(fov / 2).
namespace ViewMath {

// The camera frame of a model-view matrix (in the coordinates of an object frame applied
// after the camera).
CObjectFrame ViewFrameOf(const float* modelView);
// The object-to-world matrix of frame.
void ObjectFrameMatrix(const CObjectFrame& frame, float out[16]);
// The rotation part of frame's world-to-camera matrix (its rows are the camera axes);
// the translation by -position follows it.
void CameraRotationMatrix(const CObjectFrame& frame, float out[16]);
// Camera-space point (x left, y up, z forward) to pixels from the top-left corner.
// False with x and y untouched when z <= 0.00001; false with them written when either
// is 32000 or more away from 0.
bool ProjectToScreen(const CVector& point, int width, int height, float focalLength, int* x, int* y);
// The view's pixel grid, into gridWidth, gridHeight and gridFocalLength; false (them
// untouched) while the view has no size or no focal length yet.
bool PixelGrid(int width, int height, float focalLength, int& gridWidth, int& gridHeight, float& gridFocalLength);
// Unit world direction through pixel (x, y); with no focal length yet (0, 0, 1), the
// direction the demos look along with their camera at rest.
CVector ScreenToWorldDirection(const float* modelView, int width, int height, float focalLength, int x, int y);

}  // namespace ViewMath
