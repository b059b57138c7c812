#include "portal/VectorList.h"

CVectorList g_vectorNodePool;

CVectorList::CVectorList()
{
    head.prev = nullptr;
    head.next = &tail;
    tail.prev = &head;
    tail.next = nullptr;
}

CVectorList::~CVectorList() { Clear(); }

CVectorNode* CVectorList::NewNode(bool append)
{
    CVectorNode* node = g_vectorNodePool.head.next;
    if (node == nullptr || node == &g_vectorNodePool.tail) {
        node = new CVectorNode;
    } else {
        node->prev->next = node->next;
        node->next->prev = node->prev;
    }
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

void CVectorList::Clear()
{
    if (IsEmpty())
        return;
    CVectorNode* first = head.next;
    CVectorNode* last = tail.prev;
    head.next = &tail;
    tail.prev = &head;
    if (this == &g_vectorNodePool) {
        for (CVectorNode* n = first; n != &tail;) {
            CVectorNode* next = n->next;
            delete n;
            n = next;
        }
        return;
    }
    CVectorNode* poolLast = g_vectorNodePool.tail.prev;
    poolLast->next = first;
    first->prev = poolLast;
    last->next = &g_vectorNodePool.tail;
    g_vectorNodePool.tail.prev = last;
}
