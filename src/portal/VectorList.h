#pragma once

#include "math/Vector.h"

// Node of a CVectorList: one vector between two links.
struct CVectorNode {
    CVector value;
    CVectorNode* prev;
    CVectorNode* next;
};

// Doubly linked list of vectors between two embedded sentinels. Nodes are taken from
// the front of g_vectorNodePool and returned, in order, to its end; only the pool
// deletes nodes.
class CVectorList {
public:
    CVectorNode head;
    CVectorNode tail;

    CVectorList();
    CVectorList(const CVectorList&) = delete;
    CVectorList& operator=(const CVectorList&) = delete;
    // Empties the list into the pool (the pool itself deletes its nodes).
    virtual ~CVectorList();

    bool IsEmpty() const { return head.next == &tail; }
    // The first node of the pool (or a new one, its vector unset), unlinked from the
    // pool; appended before this list's tail when append.
    CVectorNode* NewNode(bool append);
    // Moves every node, in order, to the end of the pool.
    void Clear();
};

extern CVectorList g_vectorNodePool;
