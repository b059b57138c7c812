#pragma once

class CGlSurface;

// The driver's floor: frames drawn with bare OpenGL, without the renderer, on a surface
// whose context is current. Each frame clears colour, depth and stencil and ends with the
// surface's buffer swap, as a demo frame does. The quads are drawn in the state the
// renderer leaves after Initialize (depth test, blending, clockwise front faces, back
// faces culled) and wound clockwise on the screen, so that each fills its pixels.
class CFrameFloor {
public:
    // Owns two 4 x 4 textures that the batched draws alternate between.
    CFrameFloor();
    CFrameFloor(const CFrameFloor&) = delete;
    CFrameFloor& operator=(const CFrameFloor&) = delete;
    ~CFrameFloor();

    // Clear and swap only.
    void EmptyFrame(CGlSurface& surface);
    // One untextured quad covering the view.
    void QuadFrame(CGlSurface& surface);
    // count small textured quads, each its own driver batch (the texture changes between
    // them).
    void BatchedFrame(CGlSurface& surface, int count);
    // One quad covering the view, opaque, coloured as the renderer draws a wall: a
    // mipmapped 256 x 256 texture sampled trilinearly, repeated three times across and
    // twice up, times a lightmap sampled bilinearly with clamping, through the texture
    // combiners; depth tested and written, not blended. A portal map frame draws each of
    // its pixels at least once so.
    void LitWallFrame(CGlSurface& surface);

private:
    static void Clear();
    unsigned textures[2] = {0, 0};
    // The wall texture and its lightmap.
    unsigned wallTextures[2] = {0, 0};
};
