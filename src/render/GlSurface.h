#pragma once

// What the renderer needs from a window or an offscreen buffer to draw with OpenGL.
// Implemented by the platform layer: the on-screen view and the offscreen surface.
// Configuration of every context: double-buffered RGBA, 8 bits per channel (32 colour
// bits), at least 16 depth bits and 8 stencil bits.
class CGlSurface {
public:
    virtual ~CGlSurface() {}

    // Size of the drawable area in pixels.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Creates a context on this surface and makes it current; false on failure.
    virtual bool CreateContext() = 0;
    // The same with an OpenGL 3.3 (or later) core-profile context, or where the surface
    // offers only OpenGL ES, an OpenGL ES 3.0 one; false where there is none.
    virtual bool CreateCoreContext() { return false; }
    // Makes this surface's context current (true) or no context current (false).
    virtual void MakeCurrent(bool current) = 0;
    // Deletes the context (made not current first); harmless without one.
    virtual void DeleteContext() = 0;
    // Shows the back buffer.
    virtual void SwapBuffers() = 0;
    // Entry point by name; may be non-null for names the driver does not have, so
    // availability is decided from the extension string.
    virtual void* GetProcAddress(const char* name) = 0;
};
