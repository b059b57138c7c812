/*
 * Recycles decal records through one shared pool, so an ordinary set gives its records back
 * instead of deleting them.
 */
#include "decal/DecalSet.h"

#include "math/IntrusiveList.h"

CDecalSet g_decalPool;

CDecalSet::CDecalSet() { IntrusiveList::InitSentinels(head, tail); }

CDecalSet::~CDecalSet()
{
    // Contents go first, because splicing moves records into the pool with whatever arrays they
    // still hold.
    ClearDecals();
    ReleaseDecals();
}

CDecal* CDecalSet::NewDecal(bool append)
{
    CDecal* decal = IntrusiveList::TakeFirst(g_decalPool.head, g_decalPool.tail);
    if (append)
        IntrusiveList::InsertBefore(decal, &tail);
    return decal;
}

void CDecalSet::ClearDecals()
{
    for (CDecal* decal = head.next; decal != &tail; decal = decal->next)
        decal->Free();
}

void CDecalSet::ReleaseDecals()
{
    if (this == &g_decalPool)
        IntrusiveList::DeleteAll(head, tail);
    else
        IntrusiveList::SpliceToEnd(head, tail, g_decalPool.tail);
}
