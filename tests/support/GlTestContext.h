#pragma once

#include <cstdint>
#include <vector>

#include "math/ObjectFrame.h"
#include "platform/OffscreenSurface.h"
#include "render/OpenGLRenderer.h"

// An offscreen surface with its own OpenGL renderer initialised on it and set as
// g_renderer (for the lifetime of the context). The standard textures are defined the
// first time a context is made. Pixel coordinates are GL's: x from the left, y from the
// bottom row.
class CGlTestContext {
public:
    struct Pixel {
        uint8_t r;
        uint8_t g;
        uint8_t b;
        uint8_t a;
    };

    CGlTestContext(int width, int height);
    CGlTestContext(const CGlTestContext&) = delete;
    CGlTestContext& operator=(const CGlTestContext&) = delete;
    // Shuts the renderer down and clears g_renderer.
    ~CGlTestContext();

    COpenGLRenderer& Renderer() { return m_renderer; }
    COffscreenSurface& Surface() { return m_surface; }
    int Width() const { return m_surface.GetWidth(); }
    int Height() const { return m_surface.GetHeight(); }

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

private:
    COffscreenSurface m_surface;
    COpenGLRenderer m_renderer;
};
