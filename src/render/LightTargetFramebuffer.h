#pragma once

// The light pass's render target as both GL renderers keep it: g_textureTable.lightmapTarget
// with a framebuffer object drawing into it. A renderer makes and deletes the objects;
// growing the target is the same for both.
class CLightTargetFramebuffer {
public:
    // Makes the render target hold a width x height lightmap (CLightTargets::GrownSize);
    // when the larger target cannot be made it is made again at its old size. Over
    // kMaxTexelDimension on either side nothing changes.
    void ResizeLightTarget(int width, int height);

protected:
    ~CLightTargetFramebuffer() = default;
    // The render target at width x height texels, cleared to black, with its framebuffer;
    // the target stays unusable when that cannot be made.
    virtual void CreateFramebuffer(int width, int height) = 0;
    // Deletes the framebuffer objects and marks the render target unusable.
    virtual void ReleaseFramebuffer() = 0;
};
