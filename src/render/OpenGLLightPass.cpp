#include "render/OpenGLRenderer.h"

#include <GL/glu.h>

#include <cmath>

#include "geometry/LightList.h"
#include "geometry/Polygon.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

constexpr int kPointLight = 1;
// Falloff discs of the lightmap levels: 10 steps over the light's radius.
constexpr float kLevelsPerRadius = 10.0f;
constexpr int kLastLevel = 9;
// Blend codes: screen-like addition of the spots, then the usual alpha blending.
constexpr int kSpotBlendMode = 4;
constexpr int kAlphaBlendMode = 1;
constexpr int kShapeCombineMode = 1;
// View of the target: at distance 1 a 90-degree square view shows exactly the unit quad.
constexpr double kTargetFieldOfView = 90.0;
constexpr double kTargetNear = 0.1;
constexpr double kTargetFar = 1000.0;
// Groups saved while drawing into the target. They are pushed in one call: Mesa 22.3
// loses the viewport when separately pushed groups are popped one after another.
constexpr GLbitfield kTargetAttributeGroups =
    GL_VIEWPORT_BIT | GL_STENCIL_BUFFER_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT;

}  // namespace

CTexture* COpenGLRenderer::RenderLights(const CPolygon& polygon, const CVertex* vertices, CTexture& stored,
                                        const CLightList& lights, const CObjectFrame* lightFrame,
                                        CTexture* lightmap)
{
    if (!(stored.widthF > 0.0f && stored.heightF > 0.0f))
        return lightmap;
    const CVector& origin = vertices[polygon.vertexIndices[0]].position;
    bool clipPlaneWasEnabled = false;
    for (const CLight* light = lights.head.next; light && light != &lights.tail; light = light->next) {
        if (!(light->intensity > 0.0f) || !light->enabled || light->type != kPointLight)
            continue;
        CVector position = light->position;
        if (lightFrame) {
            const CVector d = light->position.Subtract(lightFrame->position);
            position = CVector(lightFrame->axis0.Dot(d), lightFrame->axis1.Dot(d), lightFrame->axis2.Dot(d));
        }
        const float dist = position.Subtract(origin).Dot(polygon.normal);
        if (!(dist >= 0.0f && dist < light->radius))
            continue;
        if (!renderingToTarget)
            clipPlaneWasEnabled = BeginLightTarget(stored);
        lightmap = &g_textureTable.lightmapTarget;
        DrawLightSpot(polygon, stored, *light, position, dist);
    }
    if (renderingToTarget)
        EndLightTarget(clipPlaneWasEnabled);
    return lightmap;
}

bool COpenGLRenderer::BeginLightTarget(CTexture& stored)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    const bool clipPlaneWasEnabled = glIsEnabled(GL_CLIP_PLANE0) == GL_TRUE;
    glPushAttrib(kTargetAttributeGroups);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glState.BindFramebuffer(framebuffer);
    renderingToTarget = true;
    ++lightPasses;
    glViewport(0, 0, stored.width, stored.height);
    glLoadIdentity();
    gluPerspective(kTargetFieldOfView, 1.0, kTargetNear, kTargetFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    glTranslatef(0.0f, 0.0f, 1.0f);
    // The stored lightmap fills the viewport.
    DrawQuad(CColor(255, 255, 255), 255, &stored);
    // From here (0, 0) is the lightmap's (u, v) = (0, 0) corner and one unit of v its height.
    glTranslatef(1.0f, -1.0f, 0.0f);
    glScalef(-2.0f * stored.heightF / stored.widthF, 2.0f, 1.0f);
    SetBlendMode(kSpotBlendMode);
    return clipPlaneWasEnabled;
}

void COpenGLRenderer::DrawLightSpot(const CPolygon& polygon, const CTexture& stored, const CLight& light,
                                    const CVector& position, float dist)
{
    const float radius = light.radius;
    const float size = std::sqrt(radius * radius - dist * dist) * stored.texelsPerUnit / stored.heightF;
    const float k = (radius - dist) / radius * light.intensity;
    const CColor spotColour = light.color.Scaled(k);
    float u = 0.0f;
    float v = 0.0f;
    polygon.GetLightmapCoords(position, u, v);
    glPushMatrix();
    glTranslatef(u * stored.widthF / stored.heightF, v, 0.0f);
    glScalef(size, size, 1.0f);
    const float t = dist / radius * kLevelsPerRadius;
    const int level = static_cast<int>(t);
    float fraction = (t - level) * 255.0f;
    if (fraction > 255.0f)
        fraction = 255.0f;
    if (fraction < 0.0f)
        fraction = 0.0f;
    CTexture* second = level < kLastLevel ? g_textureTable.GetLightmapLevel(level + 1) : nullptr;
    DrawBlendedQuad(spotColour, static_cast<uint8_t>(fraction), g_textureTable.GetLightmapLevel(level), second,
                    kShapeCombineMode);
    glPopMatrix();
}

void COpenGLRenderer::EndLightTarget(bool clipPlaneWasEnabled)
{
    SetBlendMode(kAlphaBlendMode);
    glState.BindFramebuffer(0);
    renderingToTarget = false;
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    if (clipPlaneWasEnabled) {
        glEnable(GL_CLIP_PLANE0);
        glClipPlane(GL_CLIP_PLANE0, clipPlane);
    }
}
