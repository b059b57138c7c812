/*
 * Keeps ints in doubly linked lists whose emptied nodes move to a shared pool list, from which
 * NewNode takes them again before it allocates.
 */
#include "math/IndexList.h"

#include "math/IntrusiveList.h"

CIndexList g_indexNodePool;

CIndexList::CIndexList()
{
    head.value = 0;
    tail.value = 0;
    IntrusiveList::InitSentinels(head, tail);
}

CIndexList::~CIndexList() { Clear(); }

CIndexNode* CIndexList::NewNode(int value, bool append)
{
    CIndexNode* node = IntrusiveList::TakeFirst(g_indexNodePool.head, g_indexNodePool.tail);
    node->value = value;
    if (append)
        IntrusiveList::InsertBefore(node, &tail);
    return node;
}

void CIndexList::Clear()
{
    if (this == &g_indexNodePool)
        IntrusiveList::DeleteAll(head, tail);
    else
        IntrusiveList::SpliceToEnd(head, tail, g_indexNodePool.tail);
}

bool CIndexList::Contains(int value) const
{
    // Stops at the tail sentinel, the node whose next is null, before its value of 0 could be
    // taken for a match.
    for (const CIndexNode* n = head.next; n->next != nullptr; n = n->next)
        if (n->value == value)
            return true;
    return false;
}
