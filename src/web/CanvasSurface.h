#pragma once

#include <emscripten/html5.h>

#include <string>

#include "render/GlSurface.h"

// The page's view canvas as a GL surface: a WebGL 2 context (OpenGL ES 3.0) with depth,
// stencil and no alpha or multisampling, so that a frame is drawn and read back as on
// the offscreen surface. The browser shows the drawn frame when the animation frame that
// drew it returns: SwapBuffers has nothing to do.
class CCanvasSurface : public CGlSurface {
public:
    // selector: the canvas element, e.g. "#view"; its drawing buffer's size is the size.
    explicit CCanvasSurface(const char* selector);
    ~CCanvasSurface() override;

    int GetWidth() const override;
    int GetHeight() const override;
    // WebGL has no fixed-function pipeline: only the core (ES 3.0) context exists.
    bool CreateContext() override { return false; }
    bool CreateCoreContext() override;
    void MakeCurrent(bool current) override;
    void DeleteContext() override;
    void SwapBuffers() override {}
    void* GetProcAddress(const char*) override { return nullptr; }

    bool HasContext() const { return m_context > 0; }

private:
    std::string m_selector;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE m_context = 0;
};
