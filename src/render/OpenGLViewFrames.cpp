/*
 * Ties the matrix arithmetic of ViewMath to GL's current matrix and to the renderer's view size
 * and focal length. The frame appliers multiply onto that matrix, while GetViewFrame and
 * ScreenToWorldDirection read the modelview matrix back, so their answers depend on what was
 * loaded or applied before the call.
 */
#include "render/OpenGLRenderer.h"

#include "render/ViewMath.h"

namespace {

struct ModelView {
    GLfloat m[16];
};

// The identity when no context is current (the query then writes nothing).
ModelView ReadModelView()
{
    ModelView view = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    glGetFloatv(GL_MODELVIEW_MATRIX, view.m);
    return view;
}

}  // namespace

CObjectFrame COpenGLRenderer::GetViewFrame() { return ViewMath::ViewFrameOf(ReadModelView().m); }

void COpenGLRenderer::ApplyObjectFrame(const CObjectFrame* frame)
{
    if (!frame)
        return;
    GLfloat m[16];
    ViewMath::ObjectFrameMatrix(*frame, m);
    glMultMatrixf(m);
}

void COpenGLRenderer::ApplyCameraFrame(const CObjectFrame* frame)
{
    if (!frame)
        return;
    GLfloat m[16];
    ViewMath::CameraRotationMatrix(*frame, m);
    glMultMatrixf(m);
    // GL multiplies on the right, so this translation reaches a vertex before the rotation does;
    // issued first, it would shift along the camera's axes instead.
    glTranslatef(-frame->position.x, -frame->position.y, -frame->position.z);
}

bool COpenGLRenderer::ProjectToScreen(const CVector* point, int* x, int* y)
{
    if (!point || !x || !y)
        return false;
    return ViewMath::ProjectToScreen(*point, width, height, focalLength, x, y);
}

bool COpenGLRenderer::GetPixelGrid(int& gridWidth, int& gridHeight, float& gridFocalLength)
{
    return ViewMath::PixelGrid(width, height, focalLength, gridWidth, gridHeight, gridFocalLength);
}

CVector COpenGLRenderer::ScreenToWorldDirection(int x, int y)
{
    return ViewMath::ScreenToWorldDirection(ReadModelView().m, width, height, focalLength, x, y);
}
