/*
 * Keeps integers in a doubly linked list between two sentinel nodes held in the list itself, so
 * linking needs no case for an empty list. Cleared lists hand their nodes to one shared pool,
 * which NewNode draws on before it turns to the heap.
 */
#include "portal/IndexList.h"

CIndexList g_indexNodePool;

CIndexList::CIndexList()
{
    head.value = 0;
    head.prev = nullptr;
    head.next = &tail;
    tail.value = 0;
    tail.prev = &head;
    tail.next = nullptr;
}

CIndexList::~CIndexList() { Clear(); }

// Without append the node is in no list, and the caller must link or delete it.
CIndexNode* CIndexList::NewNode(int value, bool append)
{
    CIndexNode* node = g_indexNodePool.head.next;
    if (node == nullptr || node == &g_indexNodePool.tail) {
        node = new CIndexNode;
    } else {
        node->prev->next = node->next;
        node->next->prev = node->prev;
    }
    node->value = value;
    node->prev = nullptr;
    node->next = nullptr;
    if (append) {
        node->prev = tail.prev;
        node->next = &tail;
        tail.prev->next = node;
        tail.prev = node;
    }
    return node;
}

void CIndexList::Clear()
{
    if (IsEmpty())
        return;
    CIndexNode* first = head.next;
    CIndexNode* last = tail.prev;
    head.next = &tail;
    tail.prev = &head;
    // The pool cannot give nodes back to itself, so it deletes them.
    if (this == &g_indexNodePool) {
        for (CIndexNode* n = first; n != &tail;) {
            CIndexNode* next = n->next;
            delete n;
            n = next;
        }
        return;
    }
    CIndexNode* poolLast = g_indexNodePool.tail.prev;
    poolLast->next = first;
    first->prev = poolLast;
    last->next = &g_indexNodePool.tail;
    g_indexNodePool.tail.prev = last;
}

bool CIndexList::Contains(int value) const
{
    // Stops at tail, the node without a successor, whose value is not compared.
    for (const CIndexNode* n = head.next; n->next != nullptr; n = n->next)
        if (n->value == value)
            return true;
    return false;
}
