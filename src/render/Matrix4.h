#pragma once

// A 4 x 4 matrix of floats in OpenGL's column-major order (row i, column j at m[4 * j + i]),
// with the operations of the fixed-function matrix stack computed as Mesa computes them:
// products in single precision in the same order, rotation sines and cosines of the
// single-precision angle, so that a matrix built here equals the one glGetFloatv would return.
class CMatrix4 {
public:
    float m[16];

    // The identity.
    CMatrix4();

    // this = this * other.
    void Multiply(const CMatrix4& other);
    // this = this * the given column-major matrix.
    void Multiply(const float* other);
    void Translate(float x, float y, float z);
    void Scale(float x, float y, float z);
    // Angle in degrees about (x, y, z); a zero axis changes nothing.
    void Rotate(float angle, float x, float y, float z);
    // this = this * the perspective projection (fov in degrees), computed in double.
    void Perspective(double fov, double aspect, double zNear, double zFar);
    // this = this * the parallel projection of the box, computed in double.
    void Ortho(double left, double right, double bottom, double top, double zNear, double zFar);

    // The inverse; the identity for a singular matrix.
    CMatrix4 Inverse() const;
    // The row vector (a, b, c, d) times this matrix, into out (a plane taken through the
    // inverse of the matrix that moved it).
    void TransformPlane(const float plane[4], float out[4]) const;
};
