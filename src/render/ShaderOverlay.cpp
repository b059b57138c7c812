/*
 * Draws lines and pixels over the picture through the same vertex batches that polygons use.
 * BeginOverlay and EndOverlay bracket each drawing call: the first sends pending geometry, saves
 * the state and turns the tests off, the second sends the overlay and restores the state. Segments
 * are streamed as GL lines. Pixels are gathered into a mask, uploaded to a texture made on first
 * use, and drawn as two quads, the shadow under the colour.
 */
#include "render/ShaderRenderer.h"

#include "render/GlOverlayTexture.h"

namespace {

// For any point this plane gives 0x + 0y + 0z + 1 = 1, which is positive, so nothing is clipped.
constexpr float kKeepEverything[4] = {0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

CShaderRenderer::OverlayState CShaderRenderer::BeginOverlay()
{
    // Queued geometry still needs the tests and clip plane it was issued under.
    Flush();
    OverlayState saved{depthTest, stencilTest, culling, blending, {}};
    for (int i = 0; i < 4; ++i) {
        saved.clipPlane[i] = clipPlane[i];
        clipPlane[i] = kKeepEverything[i];
    }
    ++clipSerial;
    EnableDepth(false);
    EnableStencil(false);
    SetCapability(GL_CULL_FACE, culling, false);
    glState.SetBlend(false);
    blending = false;
    return saved;
}

void CShaderRenderer::EndOverlay(const OverlayState& saved)
{
    // The overlay's own vertices go out before the tests come back on.
    Flush();
    EnableDepth(saved.depthTest);
    EnableStencil(saved.stencilTest);
    SetCapability(GL_CULL_FACE, culling, saved.culling);
    glState.SetBlend(saved.blending);
    blending = saved.blending;
    for (int i = 0; i < 4; ++i)
        clipPlane[i] = saved.clipPlane[i];
    ++clipSerial;
}

void CShaderRenderer::DrawOverlaySegments(const CVector* ends, const CColor* colours, int segmentCount)
{
    if (!glContext || ends == nullptr || colours == nullptr || segmentCount <= 0)
        return;
    const OverlayState saved = BeginOverlay();
    Batch batch;
    batch.mode = GL_LINES;
    CStreamVertex* v = Append(batch, 2 * segmentCount);
    for (int i = 0; i < 2 * segmentCount; ++i) {
        // Both ends of a segment share a colour: vertices 4 and 5 each give index 2.
        const CColor& colour = colours[i / 2];
        v[i] = CStreamVertex{ends[i].x, ends[i].y, ends[i].z, colour.r, colour.g, colour.b, 255, 0, 0, 0, 0};
    }
    EndOverlay(saved);
}

bool CShaderRenderer::PrepareOverlayTexture()
{
    // The name doubles as the flag: zero means the texture is still to be made.
    if (overlayTexture != 0)
        return true;
    if (!GenOverlayTexture(width, height, overlayTexture, overlayTextureWidth, overlayTextureHeight))
        return false;
    glState.SelectUnit(0);
    glBindTexture(GL_TEXTURE_2D, overlayTexture);
    // Nearest filtering keeps each texel a hard-edged pixel instead of mixing it with its
    // neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, overlayTextureWidth, overlayTextureHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    // The direct bind went past glState, so its record of the units is dropped.
    glState.ForgetUnitState();
    return overlayTexture != 0;
}

void CShaderRenderer::DrawOverlayPixels(const int16_t* xy, int count, const CColor& colour, const CColor& shadow)
{
    if (!glContext || xy == nullptr || count <= 0)
        return;
    // Both steps come before BeginOverlay, so a failure can return with no drawing state to undo.
    if (!PrepareOverlayTexture() ||
        !overlayMask.Build(xy, count, width, height, overlayTextureWidth, overlayTextureHeight))
        return;
    const OverlayState saved = BeginOverlay();
    glState.BindTextureOnly(0, overlayTexture);
    // The mask's rows are read without padding; under GL's default alignment of 4, a row of 5
    // bytes would be taken as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, overlayMask.Width(), overlayMask.Height(), GL_RED, GL_UNSIGNED_BYTE,
                    overlayMask.Bytes());
    const CMatrix4 savedModelView = modelViewStack[stackTop];
    const CMatrix4 savedProjection = projection;
    // y grows downwards, as in view pixels.
    projection = CMatrix4();
    projection.Ortho(0.0, width, height, 0.0, -1.0, 1.0);
    modelViewStack[stackTop] = CMatrix4();
    MatricesChanged();

    // The mask may fill only part of the texture: 100 columns of 256 give sEnd = 0.390625.
    const float sEnd = static_cast<float>(overlayMask.Width()) / static_cast<float>(overlayTextureWidth);
    const float tEnd = static_cast<float>(overlayMask.Height()) / static_cast<float>(overlayTextureHeight);
    Batch batch;
    batch.combine = CShaderPrograms::kMask;
    batch.texture[0] = overlayTexture;
    // The shadow a pixel to the lower right, then the pixels. A pixel's centre samples
    // exactly its own texel.
    const CColor* colours[2] = {&shadow, &colour};
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0, the shadow, is shifted by 1; pass 1 by 0.
        const int offset = 1 - pass;
        const float left = static_cast<float>(overlayMask.Left() + offset);
        const float top = static_cast<float>(overlayMask.Top() + offset);
        const float right = left + static_cast<float>(overlayMask.Width());
        const float bottom = top + static_cast<float>(overlayMask.Height());
        const CColor& c = *colours[pass];
        const CStreamVertex corners[4] = {
            {left, top, 0.0f, c.r, c.g, c.b, 255, 0.0f, 0.0f, 0.0f, 0.0f},
            {left, bottom, 0.0f, c.r, c.g, c.b, 255, 0.0f, tEnd, 0.0f, 0.0f},
            {right, bottom, 0.0f, c.r, c.g, c.b, 255, sEnd, tEnd, 0.0f, 0.0f},
            {right, top, 0.0f, c.r, c.g, c.b, 255, sEnd, 0.0f, 0.0f, 0.0f},
        };
        static constexpr int kFan[6] = {0, 1, 2, 0, 2, 3};
        CStreamVertex* v = Append(batch, 6);
        for (int k = 0; k < 6; ++k)
            v[k] = corners[kFan[k]];
    }
    // EndOverlay would flush too, but only after the pixel projection had been replaced.
    Flush();
    modelViewStack[stackTop] = savedModelView;
    projection = savedProjection;
    MatricesChanged();
    EndOverlay(saved);
}
