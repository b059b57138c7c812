#pragma once

// Node of a CIndexList: one int between two links.
struct CIndexNode {
    int value;
    CIndexNode* prev;
    CIndexNode* next;
};

// Doubly linked list of ints between two embedded sentinels. Nodes are taken from the
// front of g_indexNodePool and returned, in order, to its end; only the pool deletes.
class CIndexList {
public:
    CIndexNode head;
    CIndexNode tail;

    CIndexList();
    CIndexList(const CIndexList&) = delete;
    CIndexList& operator=(const CIndexList&) = delete;
    virtual ~CIndexList();

    bool IsEmpty() const { return head.next == &tail; }
    // A node from the pool (or new) holding value; appended to this list when append.
    CIndexNode* NewNode(int value, bool append);
    // Moves every node, in order, to the end of the pool (the pool itself deletes them).
    void Clear();
    bool Contains(int value) const;
};

extern CIndexList g_indexNodePool;
