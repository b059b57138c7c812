/*
 * Relinks nodes between lists and one shared pool, so the storage of cleared lists is reused.
 */
#include "portal/VectorList.h"

#include "math/IntrusiveList.h"

CVectorList g_vectorNodePool;

CVectorList::CVectorList() { IntrusiveList::InitSentinels(head, tail); }

CVectorList::~CVectorList() { Clear(); }

CVectorNode* CVectorList::NewNode(bool append)
{
    CVectorNode* node = IntrusiveList::TakeFirst(g_vectorNodePool.head, g_vectorNodePool.tail);
    // A node that is not appended is in no list, so Clear cannot reclaim it.
    if (append)
        IntrusiveList::InsertBefore(node, &tail);
    return node;
}

void CVectorList::Clear()
{
    // Splicing the pool onto its own end would free nothing.
    if (this == &g_vectorNodePool)
        IntrusiveList::DeleteAll(head, tail);
    else
        IntrusiveList::SpliceToEnd(head, tail, g_vectorNodePool.tail);
}
