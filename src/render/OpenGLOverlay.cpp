#include "render/OpenGLRenderer.h"

#include "render/GlOverlayTexture.h"

namespace {

// Plain, opaque, one-pixel lines and points over whatever is in the colour buffer. The
// enables, the current colour and the point and line sizes are pushed and restored.
void BeginOverlayState()
{
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glLineWidth(1.0f);
    glPointSize(1.0f);
}

void EndOverlayState() { glPopAttrib(); }

constexpr int kMaxUnit = CGlStateCache::kUnits - 1;

// The mask's box moved right and down by offset pixels, textured from the overlay
// texture's top-left corner (s and t reach sEnd and tEnd at the box's far edges). A
// pixel's centre samples exactly its own texel.
void DrawMaskQuad(const COverlayMask& mask, int offset, float sEnd, float tEnd)
{
    const int left = mask.Left() + offset;
    const int top = mask.Top() + offset;
    const int right = left + mask.Width();
    const int bottom = top + mask.Height();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(left, top);
    glTexCoord2f(0.0f, tEnd);
    glVertex2i(left, bottom);
    glTexCoord2f(sEnd, tEnd);
    glVertex2i(right, bottom);
    glTexCoord2f(sEnd, 0.0f);
    glVertex2i(right, top);
    glEnd();
}

// Texels of the mask pass the alpha test, the others are not drawn.
constexpr GLfloat kMaskThreshold = 0.5f;

}  // namespace

void COpenGLRenderer::DrawOverlaySegments(const CVector* ends, const CColor* colours, int segmentCount)
{
    if (!glContext || ends == nullptr || colours == nullptr || segmentCount <= 0)
        return;
    BeginOverlayState();
    glBegin(GL_LINES);
    for (int i = 0; i < segmentCount; ++i) {
        glColor3ub(colours[i].r, colours[i].g, colours[i].b);
        glVertex3f(ends[2 * i].x, ends[2 * i].y, ends[2 * i].z);
        glVertex3f(ends[2 * i + 1].x, ends[2 * i + 1].y, ends[2 * i + 1].z);
    }
    glEnd();
    EndOverlayState();
}

bool COpenGLRenderer::PrepareOverlayTexture()
{
    if (overlayTexture != 0)
        return true;
    if (!GenOverlayTexture(width, height, overlayTexture, overlayTextureWidth, overlayTextureHeight))
        return false;
    glBindTexture(GL_TEXTURE_2D, overlayTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, overlayTextureWidth, overlayTextureHeight, 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, nullptr);
    return overlayTexture != 0;
}

void COpenGLRenderer::DrawOverlayPixels(const int16_t* xy, int count, const CColor& colour, const CColor& shadow)
{
    if (!glContext || xy == nullptr || count <= 0)
        return;
    BeginOverlayState();
    // Texture units, bindings and environments, the alpha test and the unpack state
    // are restored as well.
    glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    if (glActiveTextureARB) {
        for (int unit = kMaxUnit; unit >= 0; --unit) {
            glActiveTextureARB(GL_TEXTURE0_ARB + unit);
            glDisable(GL_TEXTURE_2D);
        }
    }
    if (PrepareOverlayTexture() &&
        overlayMask.Build(xy, count, width, height, overlayTextureWidth, overlayTextureHeight)) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, overlayTexture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, overlayMask.Width(), overlayMask.Height(), GL_ALPHA,
                        GL_UNSIGNED_BYTE, overlayMask.Bytes());
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, kMaskThreshold);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // y grows downwards, as in view pixels.
        glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        const float sEnd = static_cast<float>(overlayMask.Width()) / static_cast<float>(overlayTextureWidth);
        const float tEnd = static_cast<float>(overlayMask.Height()) / static_cast<float>(overlayTextureHeight);
        glColor3ub(shadow.r, shadow.g, shadow.b);
        DrawMaskQuad(overlayMask, 1, sEnd, tEnd);
        glColor3ub(colour.r, colour.g, colour.b);
        DrawMaskQuad(overlayMask, 0, sEnd, tEnd);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    glPopClientAttrib();
    glPopAttrib();
    EndOverlayState();
}
