#include "render/OpenGLRenderer.h"

namespace {

// Plain, opaque lines one pixel wide and bitmaps over whatever is in the colour buffer.
// The enables, the current colour and raster position and the line width are pushed and
// restored.
void BeginOverlayState()
{
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);
}

void EndOverlayState() { glPopAttrib(); }

// The bitmaps with their top-left corners moved right and down by offset pixels. The
// raster position sits half a pixel inside the bitmap's bottom-left pixel, so that its
// window coordinates round down onto that pixel.
void DrawBitmaps(const uint8_t* const* bitmaps, const int16_t* corners, int count, int rows, int offset)
{
    constexpr float kInside = 0.5f;
    for (int i = 0; i < count; ++i) {
        glRasterPos2f(corners[2 * i] + offset + kInside, corners[2 * i + 1] + offset + rows - kInside);
        glBitmap(8, rows, 0.0f, 0.0f, 0.0f, 0.0f, bitmaps[i]);
    }
}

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

void COpenGLRenderer::DrawOverlayBitmaps(const uint8_t* const* bitmaps, const int16_t* corners, int count, int rows,
                                         const CColor& colour, const CColor& shadow)
{
    if (!glContext || bitmaps == nullptr || corners == nullptr || count <= 0 || rows <= 0)
        return;
    BeginOverlayState();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // y grows downwards, as in view pixels.
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Every shadow first, so that no shadow covers a neighbour's pixels. The raster
    // position takes the current colour when it is set.
    glColor3ub(shadow.r, shadow.g, shadow.b);
    DrawBitmaps(bitmaps, corners, count, rows, 1);
    glColor3ub(colour.r, colour.g, colour.b);
    DrawBitmaps(bitmaps, corners, count, rows, 0);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopClientAttrib();
    EndOverlayState();
}
