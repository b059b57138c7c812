#pragma once

#include "geometry/Light.h"

// Doubly linked list of lights between two embedded sentinels. Nodes come from and go
// back to g_lightPool (taken from its front, returned to its end).
class CLightList {
public:
    CLight head;
    CLight tail;

    CLightList();
    CLightList(const CLightList&) = delete;
    CLightList& operator=(const CLightList&) = delete;
    // Moves all nodes, in order, to the end of g_lightPool; the pool deletes its nodes.
    virtual ~CLightList();

    // A node from the front of g_lightPool (or new); appended to this list when append.
    CLight* AddLight(bool append);
    // The first light, or null when the list is empty.
    CLight* First() const;
    // baseColor screened with every enabled point light in range, linear falloff.
    CColor LightAt(const CVector& point, CColor baseColor) const;
};

extern CLightList g_lightPool;
