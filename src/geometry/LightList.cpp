/*
 * Lends light nodes from a shared pool and works out the light that reaches a point. AddLight
 * takes a node from g_lightPool. The destructor of any other list hands its nodes back, so they
 * are reused until the pool itself goes.
 */
#include "geometry/LightList.h"

#include <cmath>

#include "math/IntrusiveList.h"

CLightList g_lightPool;

namespace {

// Light type that LightAt counts.
constexpr int kPointLightType = 1;

} // namespace

CLightList::CLightList() { IntrusiveList::InitSentinels(head, tail); }

CLightList::~CLightList()
{
    if (this == &g_lightPool)
        IntrusiveList::DeleteAll(head, tail);
    else
        IntrusiveList::SpliceToEnd(head, tail, g_lightPool.tail);
}

CLight* CLightList::AddLight(bool append)
{
    CLight* node = IntrusiveList::TakeFirst(g_lightPool.head, g_lightPool.tail);
    // Without append the node is in no list, and the caller has to keep track of it.
    if (append)
        IntrusiveList::InsertBefore(node, &tail);
    return node;
}

CLight* CLightList::First() const
{
    return head.next == &tail ? nullptr : head.next;
}

CColor CLightList::LightAt(const CVector& point, CColor baseColor) const
{
    CColor acc = baseColor;
    for (const CLight* light = head.next; light->next != nullptr; light = light->next) {
        if (!light->enabled || !(light->intensity > 0.0f) || light->type != kPointLightType)
            continue;
        const float d = std::sqrt(point.Subtract(light->position).LengthSquared());
        if (d < light->radius) {
            // Here radius > d >= 0, so the divisor is positive. Radius 10, distance 4 and
            // intensity 0.5 give 0.6 * 0.5 = 0.3.
            const float f = (light->radius - d) / light->radius * light->intensity;
            acc = acc.Screen(light->color.Scaled(f));
        }
    }
    return acc;
}
