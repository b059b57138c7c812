#include "render/OpenGLRenderer.h"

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

// One point a pixel, moved right and down by offset. Immediate mode: the driver takes
// the vertices into its own buffer, where client arrays cost it an upload a draw.
void DrawPixelsAt(const int16_t* xy, int count, float offset)
{
    glBegin(GL_POINTS);
    for (int i = 0; i < count; ++i)
        glVertex2f(xy[2 * i] + offset, xy[2 * i + 1] + offset);
    glEnd();
}

// A point at a pixel's centre covers exactly that pixel.
constexpr float kPixelCentre = 0.5f;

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

void COpenGLRenderer::DrawOverlayPixels(const int16_t* xy, int count, const CColor& colour, const CColor& shadow)
{
    if (!glContext || xy == nullptr || count <= 0)
        return;
    BeginOverlayState();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // y grows downwards, as in view pixels.
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3ub(shadow.r, shadow.g, shadow.b);
    DrawPixelsAt(xy, count, kPixelCentre + 1.0f);
    glColor3ub(colour.r, colour.g, colour.b);
    DrawPixelsAt(xy, count, kPixelCentre);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    EndOverlayState();
}
