/*
 * Draws synthetic whole frames with fixed-function OpenGL and hands each to the surface's buffer
 * swap. The constructor makes the textures once, so that a frame only binds and draws them. Each
 * frame method starts with Clear, whose identity matrices make vertex coordinates run from -1 to 1
 * across the view. The lit frames then call BeginLitWall, DrawLitRows and EndLitWall in that
 * order: the first leaves texture unit 1 active, and the last counts on it. The context must be
 * current for construction, every frame and destruction.
 */
#include "FrameFloor.h"

#include <GL/gl.h>

#include "render/GlSurface.h"

#include <GL/glext.h>
#include <GL/glu.h>

#include <cstddef>
#include <vector>

namespace {

constexpr int kTextureSize = 4;
// The built-in maps' wall textures and a lightmap of a 60 x 20 wall at 2 texels a unit.
constexpr int kWallTextureSize = 256;
// 60 x 2 = 120 texels across and 20 x 2 = 40 up, each raised to the next power of two: 128 and 64.
constexpr int kLightmapWidth = 128;
constexpr int kLightmapHeight = 64;

// RGBA texels of a pattern that varies at every texel, so that filtering does real work.
std::vector<unsigned char> Pattern(int width, int height)
{
    std::vector<unsigned char> texels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The products wrap modulo 256 in the casts, and * binds tighter than ^: texel (1, 2)
            // is red 7 + 6 = 13, green 5 ^ 22 = 19, blue 3 * 13 = 39.
            unsigned char* texel = &texels[(static_cast<size_t>(y) * width + x) * 4];
            texel[0] = static_cast<unsigned char>(x * 7 + y * 3);
            texel[1] = static_cast<unsigned char>(x * 5 ^ y * 11);
            texel[2] = static_cast<unsigned char>((x + y) * 13);
            texel[3] = 255;
        }
    return texels;
}

// Sets the combiner of whichever texture unit is active, so select the unit first. With GL_REPLACE
// only source 0 counts and the second source is ignored.
void Combine(GLenum colourFunction, GLenum colour0, GLenum colour1, GLenum alphaFunction, GLenum alpha0, GLenum alpha1)
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, static_cast<GLint>(colourFunction));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, static_cast<GLint>(colour0));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, static_cast<GLint>(colour1));
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, static_cast<GLint>(alphaFunction));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, static_cast<GLint>(alpha0));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, static_cast<GLint>(alpha1));
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
}

}  // namespace

CFrameFloor::CFrameFloor()
{
    // A row is 4 x 3 = 12 bytes, a multiple of 4, so it fits GL's default unpack alignment without
    // padding.
    unsigned char texels[kTextureSize * kTextureSize * 3];
    glGenTextures(2, textures);
    for (int t = 0; t < 2; ++t) {
        for (unsigned char& texel : texels)
            texel = static_cast<unsigned char>(t ? 200 : 60);
        glBindTexture(GL_TEXTURE_2D, textures[t]);
        // Only level 0 is uploaded. GL's default minification filter wants mipmaps and would leave
        // the texture incomplete, so a filter without them is set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTextureSize, kTextureSize, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    }
    glGenTextures(2, wallTextures);
    glBindTexture(GL_TEXTURE_2D, wallTextures[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // The temporary vector lives until the end of the full statement, so its data stays valid
    // while GLU reads it and builds the levels from 256 down to 1.
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, kWallTextureSize, kWallTextureSize, GL_RGBA, GL_UNSIGNED_BYTE,
                      Pattern(kWallTextureSize, kWallTextureSize).data());
    glBindTexture(GL_TEXTURE_2D, wallTextures[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kLightmapWidth, kLightmapHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 Pattern(kLightmapWidth, kLightmapHeight).data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

CFrameFloor::~CFrameFloor()
{
    glDeleteTextures(2, textures);
    glDeleteTextures(2, wallTextures);
}

// Leaves the modelview matrix mode selected. Clearing depth as well lets quads at z = 0 pass the
// depth test anew in each frame.
void CFrameFloor::Clear()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CFrameFloor::EmptyFrame(CGlSurface& surface)
{
    Clear();
    surface.SwapBuffers();
}

void CFrameFloor::QuadFrame(CGlSurface& surface)
{
    Clear();
    // The least a full-view fill can cost: no blending and no depth test.
    glPushAttrib(GL_ENABLE_BIT);
    // The attribute push and pop bring both switches back to what they were, but the current
    // colour is not part of GL_ENABLE_BIT and stays grey.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    glColor3ub(128, 128, 128);
    glVertex2i(1, 1);
    glVertex2i(1, -1);
    glVertex2i(-1, -1);
    glVertex2i(-1, 1);
    glEnd();
    glPopAttrib();
    surface.SwapBuffers();
}

void CFrameFloor::BatchedFrame(CGlSurface& surface, int count)
{
    Clear();
    glEnable(GL_TEXTURE_2D);
    for (int i = 0; i < count; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[i & 1]);
        // Quads fill a 10 x 10 grid of cells 0.2 wide, row by row from the bottom left: i = 37 is
        // column 7, row 3, at (0.4, -0.4). Quad 100 lands on quad 0's cell again.
        const float x = -1.0f + 2.0f * static_cast<float>(i % 10) / 10.0f;
        const float y = -1.0f + 2.0f * static_cast<float>(i / 10 % 10) / 10.0f;
        glBegin(GL_QUADS);
        glColor3ub(255, 255, 255);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(x, y);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(x, y + 0.2f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(x + 0.2f, y + 0.2f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(x + 0.2f, y);
        glEnd();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    surface.SwapBuffers();
}

void CFrameFloor::BeginLitWall() const
{
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, wallTextures[0]);
    Combine(GL_MODULATE, GL_PRIMARY_COLOR, GL_TEXTURE, GL_MODULATE, GL_TEXTURE, GL_PRIMARY_COLOR);
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, wallTextures[1]);
    // Unit 1 multiplies the lightmap into the colour and passes alpha through. Both textures are
    // stored as GL_RGB and so read alpha 1, which leaves the vertex alpha as the one that blending
    // sees.
    Combine(GL_MODULATE, GL_PREVIOUS, GL_TEXTURE, GL_REPLACE, GL_PREVIOUS, GL_PREVIOUS);
}

void CFrameFloor::EndLitWall()
{
    // DrawLitRows may have left blending off. Unit 1 is still active here, so it is switched off
    // before unit 0.
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void CFrameFloor::DrawLitRows(float bottom, float top, bool blended, unsigned char alpha)
{
    if (blended)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    // Clockwise on the screen, as the other quads.
    const float corners[4][2] = {{1, top}, {1, bottom}, {-1, bottom}, {-1, top}};
    glBegin(GL_QUADS);
    glColor4ub(255, 255, 255, alpha);
    for (const auto& corner : corners) {
        // Texture coordinates follow from the position, so a partial layer puts the same texels on
        // the same pixels as a full one. Across the view the wall runs 0 to 3 and 0 to 2, the
        // lightmap 0 to 1.
        glMultiTexCoord2f(GL_TEXTURE0, 1.5f * (corner[0] + 1.0f), corner[1] + 1.0f);
        glMultiTexCoord2f(GL_TEXTURE1, 0.5f * (corner[0] + 1.0f), 0.5f * (corner[1] + 1.0f));
        glVertex2f(corner[0], corner[1]);
    }
    glEnd();
}

void CFrameFloor::LitWallFrame(CGlSurface& surface)
{
    Clear();
    BeginLitWall();
    DrawLitRows(-1.0f, 1.0f, false, 255);
    EndLitWall();
    surface.SwapBuffers();
}

void CFrameFloor::SampleFillFrame(CGlSurface& surface, long long samples, int width, int height)
{
    Clear();
    // All layers lie at z = 0, so GL_LESS would reject each one after the first.
    glDepthFunc(GL_LEQUAL);
    BeginLitWall();
    const long long view = static_cast<long long>(width) * height;
    DrawLitRows(-1.0f, 1.0f, false, 255);
    // The first layer is drawn even when samples is below one view. The test of view keeps an
    // empty view from looping forever, as left would never shrink.
    for (long long left = samples - view; left > 0 && view > 0; left -= view) {
        // The last layer rounds up to whole rows. For 1,000,000 samples at 640 x 480, two full
        // blended layers leave 78,400, which gives 123 rows and a top edge at -0.4875.
        const long long rows = left >= view ? height : (left + width - 1) / width;
        DrawLitRows(-1.0f, -1.0f + 2.0f * static_cast<float>(rows) / static_cast<float>(height), true, 128);
    }
    EndLitWall();
    surface.SwapBuffers();
}
