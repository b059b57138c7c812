#include "geometry/LightList.h"

#include <cmath>

CLightList g_lightPool;

namespace {

// Light type that LightAt counts.
constexpr int kPointLightType = 1;

void Unlink(CLight* node)
{
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->prev = nullptr;
    node->next = nullptr;
}

} // namespace

CLightList::CLightList()
{
    head.prev = nullptr;
    head.next = &tail;
    tail.prev = &head;
    tail.next = nullptr;
}

CLightList::~CLightList()
{
    if (head.next == &tail)
        return;
    if (this == &g_lightPool) {
        CLight* node = head.next;
        while (node != &tail) {
            CLight* next = node->next;
            delete node;
            node = next;
        }
    } else {
        // Splice the whole chain, in order, before the pool's tail sentinel.
        CLight* first = head.next;
        CLight* last = tail.prev;
        CLight* poolLast = g_lightPool.tail.prev;
        poolLast->next = first;
        first->prev = poolLast;
        last->next = &g_lightPool.tail;
        g_lightPool.tail.prev = last;
    }
    head.next = &tail;
    tail.prev = &head;
}

CLight* CLightList::AddLight(bool append)
{
    CLight* node = g_lightPool.head.next;
    if (node == nullptr || node == &g_lightPool.tail)
        node = new CLight;
    else
        Unlink(node);
    if (append) {
        CLight* last = tail.prev;
        last->next = node;
        node->prev = last;
        node->next = &tail;
        tail.prev = node;
    }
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
            const float f = (light->radius - d) / light->radius * light->intensity;
            acc = acc.Screen(light->color.Scaled(f));
        }
    }
    return acc;
}
