#pragma once

#include <cstdint>
#include <vector>

#include "app/HeadlessContext.h"
#include "math/ObjectFrame.h"

// The program's headless context with read-back and camera helpers for tests. Pixel
// coordinates are GL's: x from the left, y from the bottom row.
class CGlTestContext : public CHeadlessContext {
public:
    struct Pixel {
        uint8_t r;
        uint8_t g;
        uint8_t b;
        uint8_t a;
    };

    // The renderer is the fixed-function one, or the one ORVANE_TEST_RENDERER names
    // ("fixed" or "shader"): the reference-frame tests run with both.
    CGlTestContext(int width, int height) : CHeadlessContext(width, height, KindFromEnvironment()) {}

    static ERendererKind KindFromEnvironment();

    // Projection (fov degrees) and the camera convention: identity, a half turn about y,
    // then the camera frame.
    void SetCamera(const CObjectFrame& camera, float fov = 90.0f);

    // The GL pixel (y from the bottom) of a world point seen by camera with the current
    // projection; false when the point has no pixel.
    bool WorldToPixel(const CObjectFrame& camera, const CVector& point, int& x, int& y);

    Pixel ReadPixel(int x, int y) const;
    uint8_t ReadStencil(int x, int y) const;
    float ReadDepth(int x, int y) const;
    // The whole colour buffer, RGBA, bottom row first.
    std::vector<uint8_t> ReadRgba() const;
};
