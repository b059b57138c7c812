#pragma once

#include <cstdint>
#include <vector>

#include "render/GlSurface.h"

struct osmesa_context;

// A GL surface in memory (OSMesa): RGBA 8/8/8/8 with 24 depth bits and 8 stencil bits.
// The buffer's first row is the bottom row, as glReadPixels gives it. Needs no display;
// for headless tests, tools and benchmarks.
class COffscreenSurface : public CGlSurface {
public:
    // Largest edge accepted; larger (and non-positive) sizes are clamped to 1..kMaxSize.
    static constexpr int kMaxSize = 4096;

    COffscreenSurface(int width, int height);
    COffscreenSurface(const COffscreenSurface&) = delete;
    COffscreenSurface& operator=(const COffscreenSurface&) = delete;
    // Deletes the context if it still exists.
    ~COffscreenSurface() override;

    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    // Creates the OSMesa context on the buffer and makes it current; an existing context
    // is made current again. False when OSMesa refuses.
    bool CreateContext() override;
    // The same with an OpenGL 3.3 core-profile context.
    bool CreateCoreContext() override;
    void MakeCurrent(bool current) override;
    void DeleteContext() override;
    // Finishes all drawing into the buffer (there is nothing to swap).
    void SwapBuffers() override;
    void* GetProcAddress(const char* name) override;

    // The drawn pixels, width * height RGBA bytes, bottom row first.
    const uint8_t* GetPixels() const { return m_buffer.data(); }
    bool HasContext() const { return m_context != nullptr; }

private:
    bool MakeContextCurrent();

    int m_width;
    int m_height;
    osmesa_context* m_context = nullptr;
    std::vector<uint8_t> m_buffer;
};
