#include "FrameFloor.h"

#include <GL/gl.h>

#include "render/GlSurface.h"

namespace {

constexpr int kTextureSize = 4;

}  // namespace

CFrameFloor::CFrameFloor()
{
    unsigned char texels[kTextureSize * kTextureSize * 3];
    glGenTextures(2, textures);
    for (int t = 0; t < 2; ++t) {
        for (unsigned char& texel : texels)
            texel = static_cast<unsigned char>(t ? 200 : 60);
        glBindTexture(GL_TEXTURE_2D, textures[t]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTextureSize, kTextureSize, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

CFrameFloor::~CFrameFloor() { glDeleteTextures(2, textures); }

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
    glBegin(GL_QUADS);
    glColor3ub(128, 128, 128);
    glVertex2i(1, 1);
    glVertex2i(1, -1);
    glVertex2i(-1, -1);
    glVertex2i(-1, 1);
    glEnd();
    surface.SwapBuffers();
}

void CFrameFloor::BatchedFrame(CGlSurface& surface, int count)
{
    Clear();
    glEnable(GL_TEXTURE_2D);
    for (int i = 0; i < count; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[i & 1]);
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
