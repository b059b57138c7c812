#include "decal/DecalSet.h"

CDecalSet g_decalPool;

CDecalSet::CDecalSet()
{
    head.prev = nullptr;
    head.next = &tail;
    tail.prev = &head;
    tail.next = nullptr;
}

CDecalSet::~CDecalSet()
{
    ClearDecals();
    ReleaseDecals();
}

CDecal* CDecalSet::NewDecal(bool append)
{
    CDecal* decal;
    if (!g_decalPool.IsEmpty()) {
        decal = g_decalPool.head.next;
        decal->prev->next = decal->next;
        decal->next->prev = decal->prev;
    } else {
        decal = new CDecal;
    }
    decal->prev = nullptr;
    decal->next = nullptr;
    if (append) {
        decal->prev = tail.prev;
        decal->next = &tail;
        tail.prev->next = decal;
        tail.prev = decal;
    }
    return decal;
}

void CDecalSet::ClearDecals()
{
    for (CDecal* decal = head.next; decal != &tail; decal = decal->next)
        decal->Free();
}

void CDecalSet::ReleaseDecals()
{
    if (IsEmpty())
        return;
    CDecal* first = head.next;
    CDecal* last = tail.prev;
    head.next = &tail;
    tail.prev = &head;
    if (this == &g_decalPool) {
        for (CDecal* decal = first; decal != &tail;) {
            CDecal* next = decal->next;
            delete decal;
            decal = next;
        }
        return;
    }
    first->prev = g_decalPool.tail.prev;
    last->next = &g_decalPool.tail;
    g_decalPool.tail.prev->next = first;
    g_decalPool.tail.prev = last;
}
