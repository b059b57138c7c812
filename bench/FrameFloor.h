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
    // samples samples of a view of width x height pixels filled as a portal map frame fills
    // them: the view once as LitWallFrame's wall, then the rest as layers of the same wall
    // blended over it (alpha 128), as a mirror's translucent surface is over its
    // reflection, each layer the whole view but the last, which fills the rows left.
    void SampleFillFrame(CGlSurface& surface, long long samples, int width, int height);

private:
    static void Clear();
    // Sets up the two texture units as the renderer does for a lit, textured wall.
    void BeginLitWall() const;
    static void EndLitWall();
    // The lit wall over the view's rows from bottom to top (-1 .. 1), blended when
    // blended, with the given alpha.
    static void DrawLitRows(float bottom, float top, bool blended, unsigned char alpha);
    unsigned textures[2] = {0, 0};
    // The wall texture and its lightmap.
    unsigned wallTextures[2] = {0, 0};
};
