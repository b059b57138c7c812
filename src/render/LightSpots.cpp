/*
 * Works out which point lights reach a polygon's plane and turns each into a spot in lightmap
 * coordinates. CollectLightSpots empties the pending list of the CLightTargets, then adds one spot
 * per light that passes the tests, ready for Place to consume. Both functions share one test of a
 * light, so CanGiveLightSpots can rule out the work for a whole list.
 */
#include "render/LightSpots.h"

#include <cmath>

#include "geometry/LightList.h"
#include "geometry/Polygon.h"
#include "math/ObjectFrame.h"
#include "render/LightTargets.h"
#include "texture/Texture.h"

namespace {

constexpr int kPointLight = 1;
// Falloff discs of the lightmap levels: 10 steps over the light's radius.
constexpr float kLevelsPerRadius = 10.0f;

}  // namespace

namespace {

bool GivesSpots(const CLight& light) { return light.intensity > 0.0f && light.enabled && light.type == kPointLight; }

}  // namespace

bool CanGiveLightSpots(const CLightList& lights)
{
    for (const CLight* light = lights.head.next; light && light != &lights.tail; light = light->next)
        if (GivesSpots(*light))
            return true;
    return false;
}

ELightSpots CollectLightSpots(CLightTargets& targets, const CPolygon& polygon, const CVertex* vertices,
                              const CTexture& stored, const CLightList& lights, const CObjectFrame* lightFrame)
{
    targets.BeginSpots();
    // Checked after BeginSpots, so the pending list is empty on this return. The negated form also
    // turns away NaN, and heightF is a divisor below.
    if (!(stored.widthF > 0.0f && stored.heightF > 0.0f))
        return ELightSpots::kNone;
    const CVector& origin = vertices[polygon.vertexIndices[0]].position;
    for (const CLight* light = lights.head.next; light && light != &lights.tail; light = light->next) {
        if (!GivesSpots(*light))
            continue;
        CVector position = light->position;
        if (lightFrame) {
            // The offset from the frame's origin, projected on its three axes, gives the light's
            // position in the object's own coordinates.
            const CVector d = light->position.Subtract(lightFrame->position);
            position = CVector(lightFrame->axis0.Dot(d), lightFrame->axis1.Dot(d), lightFrame->axis2.Dot(d));
        }
        const float dist = position.Subtract(origin).Dot(polygon.normal);
        // Skips lights behind the plane or out of reach. What passes has a radius above 0, so the
        // root and the divisions by radius below are defined.
        if (!(dist >= 0.0f && dist < light->radius))
            continue;
        const float radius = light->radius;
        CLightSpot spot;
        // Radius of the circle the light's sphere cuts from the plane: radius 10 at distance 6
        // gives 8 units, then scaled to texels and to the lightmap's height.
        spot.size = std::sqrt(radius * radius - dist * dist) * stored.texelsPerUnit / stored.heightF;
        spot.colour = light->color.Scaled((radius - dist) / radius * light->intensity);
        polygon.GetLightmapCoords(position, spot.u, spot.v);
        // With radius 10 and distance 6.25, t is 6.25: level 6 and fraction 63 (63.75 cut off).
        const float t = dist / radius * kLevelsPerRadius;
        spot.level = static_cast<int>(t);
        float fraction = (t - spot.level) * 255.0f;
        if (fraction > 255.0f)
            fraction = 255.0f;
        if (fraction < 0.0f)
            fraction = 0.0f;
        spot.fraction = static_cast<uint8_t>(fraction);
        if (!targets.AddSpot(spot))
            return ELightSpots::kFull;
    }
    return targets.PendingSpotCount() > 0 ? ELightSpots::kSome : ELightSpots::kNone;
}
